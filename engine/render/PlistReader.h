#pragma once
// Reads XML property lists (sprite sheets, particle files, configuration)
// into Value trees: dict -> ValueMap, array -> ValueVector, string, integer,
// real, true/false; date and data keep their text. Entities are processed
// and whitespace inside strings is kept.

#include "object/Value.h"

#include <string>

namespace eng {

class PlistReader {
public:
    // False (and a log line) when the text is not a plist.
    static bool parse(const std::string& xml, Value* out);
};

// The top-level dict of a plist file found through the search paths; empty
// (and one log line) when the file is missing, damaged or not a dict.
ValueMap getValueMapFromFile(const std::string& filename);
// The same, telling a file that failed (false, logged) from one that holds
// an empty dict (true, nothing logged: the caller says what it lacks).
bool readValueMapFromFile(const std::string& filename, ValueMap* out);
// The top-level array of a plist file; empty on failure.
ValueVector getValueVectorFromFile(const std::string& filename);

}  // namespace eng
