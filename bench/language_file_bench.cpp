// Reading a language file with one very long line: the reader (split, CR/byte-26 rules,
// decoding) against a reference of std::getline plus the same decoding, in one run.
// Prints the median times and their ratio.
#include "player/LanguageFileFormat.h"
#include "player/Utf8Decode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Adds up sizes and keeps no text, so the total can be checked against the reference's count in
// main.
struct CountingSink : textfile::LanguageFileSink {
    std::size_t units = 0;
    void languageName(std::string_view raw) override { units += raw.size(); }
    void text(int, std::u16string text) override { units += text.size(); }
};

// Takes a copy, so sorting leaves the caller's samples in order; v must not be empty. Five samples
// give index 2, the middle one.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    std::string file = "x\r\nEnglish\r\n";
    // Each pass appends 8 whole bytes (2 + 3 + 3) that decode to 5 UTF-16 units, so no character
    // is cut at the end.
    while (file.size() < 16'000'000)
        file += "\xC3\xA9" "abc\xE2\x82\xAC";
    file += "\r\n";
    // With the marker, the name and the long line, these 19 make the 22 lines the reference loop
    // reads.
    for (int i = 0; i < 19; ++i)
        file += "Some text\r\n";

    std::vector<double> reader, reference;
    std::size_t a = 0, b = 0;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        textfile::MemoryByteSource source(file, 64 * 1024);
        CountingSink sink;
        textfile::ReadLanguageFile(source, sink);
        a = sink.units;
        const auto t1 = Clock::now();
        // The stream's copy of the file counts towards the reference time.
        std::istringstream in(file);
        std::string line;
        b = 0;
        for (int i = 0; i < 22 && std::getline(in, line); ++i) {
            // std::getline removes only the newline, so the CR must go here or each line would
            // count one unit too many.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (i == 1)
                b += line.size();
            else if (i >= 2)
                b += textfile::DecodeTextLine(line).size();
        }
        const auto t2 = Clock::now();
        reader.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        reference.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("language file, 16 MB line: reader %.1f ms, getline+decode %.1f ms, ratio %.2f "
                "(%zu / %zu units)\n",
                median(reader), median(reference), median(reader) / median(reference), a, b);
    // Only differing totals in the last round fail the run, never slowness.
    return a == b ? 0 : 1;
}
