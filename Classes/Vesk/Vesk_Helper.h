#pragma once
// The framework's static helpers: texts and numbers, splitting and joining,
// the framework random generator, time, JSON, the one-byte scrambler,
// Base64 and the block-cipher wrappers. Every helper works on byte strings
// and never throws; a text that does not parse gives the caller's default.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

class Vesk_Helper {
public:
    Vesk_Helper() = delete;

    // ---- comparisons and tests -------------------------------------------------
    static bool string_eq(const std::string& a, const std::string& b);
    // Bytes match when equal or when they differ by exactly 32 ('a'/'A', '@'/'`').
    static bool string_eq_case(const std::string& a, const std::string& b);
    static bool string_startsWith(const std::string& text, const std::string& prefix);
    static bool string_endsWith(const std::string& text, const std::string& suffix);
    static bool string_isInteger(const std::string& text);
    static bool string_isNumber(const std::string& text);
    static bool string_isMobileNumber(const std::string& text);
    static bool string_isEmail(const std::string& text);

    // ---- trimming --------------------------------------------------------------
    // Buffer forms work in place on a NUL-terminated buffer (spaces and tabs);
    // a null pointer does nothing.
    static void string_trim(char* buffer);
    static void string_trim_left(char* buffer);
    static void string_trim_right(char* buffer);
    // Drops everything up to and including the first `c` (unless `c` is the
    // last character or absent).
    static void string_trim_left(char* buffer, char c);
    // Drops the last `c` and everything after it; empties the buffer when `c`
    // is absent.
    static void string_trim_right(char* buffer, char c);
    // Text forms return a copy without leading/trailing space, tab, LF, CR.
    static std::string string_trim(const std::string& text);
    static std::string string_trim_left(const std::string& text);
    static std::string string_trim_right(const std::string& text);
    // String literals take the text forms (not the in-place buffer forms).
    static std::string string_trim(const char* text) { return string_trim(std::string(text ? text : "")); }
    static std::string string_trim_left(const char* text) { return string_trim_left(std::string(text ? text : "")); }
    static std::string string_trim_right(const char* text) { return string_trim_right(std::string(text ? text : "")); }

    // ---- hashes ----------------------------------------------------------------
    static int string_hash(const char* text);
    static unsigned int string_hashEx(const char* text);
    static int string_htoi(char c);

    // ---- conversions -----------------------------------------------------------
    static bool string_atob(const std::string& text);
    static std::string string_btoa(bool value);
    // Optional sign, then decimal digits only; wraps at 32 bits. "" gives 0,
    // any other byte gives `defaultValue`. Reads up to the first NUL.
    static int string_atoi(const std::string& text, int defaultValue = 0);
    static uint64_t string_atoi64(const std::string& text, uint64_t defaultValue = 0);
    static std::string string_itoa(int value);
    static std::string string_itoa(unsigned int value);
    static std::string string_itoa(uint64_t value);
    static float string_atof(const std::string& text, float defaultValue = 0.0f);
    static std::string string_ftoa(float value);
    static std::string vc_to_string(const std::vector<char>* bytes);
    static std::string vc_to_string(const std::vector<unsigned char>* bytes);
    static int string_getWordCount(const std::string& text);

    // ---- appending -------------------------------------------------------------
    static void string_cat(std::string& text, const std::string& piece);
    static void string_cat_isnotexistoflast(std::string& text, const std::string& piece);
    static void string_cat_int(std::string& text, int value);
    static void string_cat_float(std::string& text, float value);

    // ---- splitting, joining, replacing -------------------------------------------
    static std::string string_join(const std::vector<std::string>& list, const std::string& separator);
    static std::string string_joinInt(const std::vector<int>& list, const std::string& separator);
    static std::string string_joinFloat(const std::vector<float>& list, const std::string& separator);
    // Appends every piece: inner empty pieces stay, and so does the final
    // one after a trailing separator; "" gives one empty piece. An empty
    // separator gives the whole text as one piece.
    static void string_split(const std::string& text, std::vector<std::string>& list, const std::string& separator);
    static void string_splitInt(const std::string& text, std::vector<int>& list, const std::string& separator);
    static void string_splitFloat(const std::string& text, std::vector<float>& list, const std::string& separator);
    // The same splits without the final empty piece: "a,,b," gives a, "", b
    // and "" gives nothing. For table cells, level columns and payloads.
    static void string_splitNoEmptyTail(const std::string& text, std::vector<std::string>& list,
                                        const std::string& separator);
    static void string_splitIntNoEmptyTail(const std::string& text, std::vector<int>& list,
                                           const std::string& separator);
    // "key = value" at the first byte of `separators`; both trimmed. False,
    // outputs untouched, without a separator or with one at the start.
    static bool string_splitProperty(const std::string& text, std::string& key, std::string& value,
                                     const std::string& separators);
    // Appends the non-empty lines (LF or CR LF ends a line) and removes every
    // empty text from the list.
    static void string_splitLine(const std::string& text, std::vector<std::string>& list);
    // Replaces every `target` by `replacement` (note the order), never
    // searching inside what was inserted.
    static void string_replace(std::string& text, const std::string& replacement, const std::string& target);
    static void string_replace_int(std::string& text, int value, const std::string& target);
    static void string_replace_float(std::string& text, float value, const std::string& target);
    // Token replacement: every key between `open` and `close` (at most
    // `maxKeyLength` bytes) is replaced by its value; unknown keys stay.
    using TokenLookup = std::function<bool(const std::string& key, std::string& value)>;
    static std::string string_replace(const std::string& text, const std::map<std::string, std::string>& values,
                                      const std::string& open, const std::string& close, int maxKeyLength);
    static std::string string_replace(const std::string& text, const TokenLookup& lookup, const std::string& open,
                                      const std::string& close, int maxKeyLength);
    // A language text used as a format with one integer, without printf:
    // the first "%d" becomes the decimal value, "%%" a percent sign, any
    // other "%" stays as written (texts may arrive by resource update).
    static std::string string_formatInt(const std::string& format, int value);
    // The same with a text as well: the first "%d" becomes the value and
    // the first "%s" the text ("%d%s" with 15 and "%" gives "15%"); the
    // text is copied as it is, never read as a format.
    static std::string string_formatIntText(const std::string& format, int value, const std::string& text);
    // The text cut to at most maxBytes bytes, never inside a UTF-8
    // character.
    static std::string string_cutUtf8(const std::string& text, size_t maxBytes);

    // ---- the framework random generator ------------------------------------------
    // One process-wide 32-bit state: state = state * 214013 + 2531011.
    // A seed of 0 takes the current time in seconds.
    static void rndSeed(int seed);
    static unsigned int rndInt();
    // In [a, b]. An empty range (b < a) gives a; the state still steps.
    static int rndInt(int a, int b);
    static float rndFloat(float a, float b);
    static float rndFloat_normal(float a, float b, float shape);
    // True with a chance of n in d; always false for d = 0.
    static bool rndRate(unsigned int n, unsigned int d);
    static int rndDefineInt(int a, int b, int seed);
    static float rndDefineFloat(float a, float b, int seed);
    static unsigned int prime_maxInRange(unsigned int n);

    // ---- time (read from eng::Clock) ---------------------------------------------
    // Milliseconds since the epoch, wrapped to 32 bits.
    static int time_getCurrentTime();
    // Whole seconds since the epoch.
    static int time_now();
    static long time_diff(const time_t* t1, const time_t* t2);
    static bool time_isSameDay(const time_t* t1, const time_t* t2);
    // Local time as "%04d-%02d-%02d %02d:%02d:%02d"; "" for null.
    static std::string time_ttos(const time_t* t);
    // Reads that form back in local time (daylight saving decided by the C
    // library, so a text written by time_ttos reads back to the same time).
    static void time_stot(const std::string& text, time_t* t);

    // ---- JSON --------------------------------------------------------------------
    // The root must be an object or an array. On failure one log line (the
    // parser's message, offset and text length) and the document is left an
    // empty object. `flag` has no effect.
    static bool json_readFromFile(const std::string& path, rapidjson::Document& doc, bool flag = false);
    static bool json_readFromString(const std::string& text, rapidjson::Document& doc, bool flag = false);
    static int json_getInt(const rapidjson::Value& value, int defaultValue);
    static bool json_getBool(const rapidjson::Value& value, bool defaultValue);
    static std::string json_getString(const rapidjson::Value& value, const std::string& defaultValue);
    static float json_getFloat(const rapidjson::Value& value, float defaultValue);
    // Members of an object; the default when `object` is not an object.
    static int json_readInt(const rapidjson::Value& object, const std::string& key, int defaultValue);
    static bool json_readBool(const rapidjson::Value& object, const std::string& key, bool defaultValue);
    static std::string json_readString(const rapidjson::Value& object, const std::string& key,
                                       const std::string& defaultValue);
    static float json_readFloat(const rapidjson::Value& object, const std::string& key, float defaultValue);

    // ---- one-byte scrambler of saved files -----------------------------------------
    static const unsigned char s_scrambleTable[16];
    // A new[]-allocated scrambled copy; null for null data or size <= 0.
    static unsigned char* encryption(const unsigned char* data, int size);
    static bool encryption(const unsigned char* data, int size, unsigned char* out);
    // In place on the first `length` bytes (-1 or too long: all of them).
    static bool encryption(std::string& text, int length);
    static unsigned char* decryption(const unsigned char* data, int size);
    static bool decryption(const unsigned char* data, int size, unsigned char* out);
    static bool decryption(std::string& text, int length);
    static std::string encryption_ex(const std::string& text, const std::string& key);

    // ---- Base64 and the block cipher -------------------------------------------------
    static std::string base64_encode(std::string bytes);
    static std::string base64_decode(std::string text);
    // Sets the default cipher key (at most 16 bytes are kept).
    static void AES256_setKey(const std::string& key);
    // An empty `key` means the default key. With no key at all the result
    // is empty and one line is logged.
    static std::string AES256_encryptWithKey(const std::string& text, const std::string& key);
    static std::string AES256_decryptWithKey(const std::string& text, const std::string& key);
    static std::string AES256_encryptToBase64WithKey(const std::string& text, const std::string& key);
    static std::string AES256_decryptFromBase64WithKey(const std::string& text, const std::string& key);
    // Keyed XOR with the default key, then Base64 (no block cipher).
    static std::string AES256_encryptToBase64WithKey(const std::string& text);
    static std::string AES256_decryptFromBase64WithKey(const std::string& text);
};

// The default cipher key, up to its first zero byte.
std::string AES256_getKey();
