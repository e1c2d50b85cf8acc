// libFuzzer target: any bytes as a language file, read whole, in small pieces and with
// a fault part way. The three reads must agree, and nothing may crash or overrun.
#include "player/LanguageFileFormat.h"
#include "player/Utf8Decode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks as it records: a broken rule aborts inside the callback, while the reader that caused it
// is still on the stack.
struct Recording : textfile::LanguageFileSink {
    bool named = false;
    std::string name;
    std::vector<std::u16string> texts;
    void languageName(std::string_view raw) override
    {
        named = true;
        name.assign(raw);
        if (textfile::DecodeLanguageName(raw).size() > raw.size())
            std::abort();
    }
    void text(int slot, std::u16string text) override
    {
        // Slots must come as 0, 1, 2 without gap or repeat, so texts[i] is slot i and two
        // recordings compare by index.
        if (slot != int(texts.size()) || slot >= textfile::LanguageTextCount)
            std::abort();
        texts.push_back(std::move(text));
    }
};

// True when 'part' saw a prefix of what 'whole' saw.
bool isPrefix(const Recording& part, const Recording& whole)
{
    // A part that stopped before the name passes, but a name once delivered must be the whole one,
    // not its beginning.
    if (part.named && part.name != whole.name)
        return false;
    if (part.texts.size() > whole.texts.size())
        return false;
    for (std::size_t i = 0; i < part.texts.size(); ++i)
        if (part.texts[i] != whole.texts[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    Recording whole;
    textfile::MemoryByteSource all(file);
    if (!textfile::ReadLanguageFile(all, whole) || !whole.named
        || whole.texts.size() != std::size_t(textfile::LanguageTextCount))
        std::abort();
    for (const std::u16string& t : whole.texts)
        if (t.size() > size)
            std::abort();

    Recording pieces;
    // Pieces of 1 to 7 bytes, chosen by the input itself so that a failure repeats: size 10 gives
    // 4.
    textfile::MemoryByteSource small(file, 1 + size % 7);
    if (!textfile::ReadLanguageFile(small, pieces) || !isPrefix(pieces, whole)
        || pieces.texts.size() != whole.texts.size())
        std::abort();

    // Lands in 0 to size, both included: size 3 with last byte 2 gives 517 % 4 = 1. Empty input
    // has no last byte to read.
    const std::size_t failAt = size == 0 ? 0 : (std::size_t(data[size - 1]) * 257 + size) % (size + 1);
    Recording faulty;
    textfile::MemoryByteSource broken(file, 1 + size % 5, failAt);
    const bool ok = textfile::ReadLanguageFile(broken, faulty);
    // A failed read may stop early; one that reports success must have delivered every text.
    if (!isPrefix(faulty, whole) || (ok && faulty.texts.size() != whole.texts.size()))
        std::abort();
    return 0;
}
