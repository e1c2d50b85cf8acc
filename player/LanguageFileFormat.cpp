/*
 * Drives a LineReader over the source and passes each line on at once: the language name as raw
 * bytes, the UI texts decoded.
 */
#include "player/LanguageFileFormat.h"

#include "player/LineReader.h"
#include "player/Utf8Decode.h"

namespace textfile {

bool ReadLanguageFile(ByteSource& source, LanguageFileSink& sink)
{
    LineReader reader(source);
    if (reader.next(nullptr) == LineStatus::Failed)  // line 1: unused (takes a BOM)
        return false;
    std::string line;
    if (reader.next(&line) == LineStatus::Failed)
        return false;
    sink.languageName(line);
    for (int slot = 0; slot < LanguageTextCount; ++slot) {
        // End passes too: next() has cleared the line by then, so the slot gets an empty text.
        if (reader.next(&line) == LineStatus::Failed)
            return false;
        sink.text(slot, DecodeTextLine(line));
    }
    return true;
}

} // namespace textfile
