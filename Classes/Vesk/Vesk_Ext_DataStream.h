#pragma once
// The framework's binary record format: a growable byte buffer with a read
// cursor. Values are little-endian; texts, arrays and counted blocks carry a
// 16-bit count first, so each holds at most 65,535 entries (a longer one is
// cut there, a text on a UTF-8 character boundary, with one log line).
// Whole buffers load from and save to files, optionally scrambled.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class Vesk_Ext_DataStream {
public:
    static constexpr unsigned int kMaxCount = 65535;

    Vesk_Ext_DataStream() = default;
    virtual ~Vesk_Ext_DataStream();

    void clear();
    int getLength() const;
    // whence 0: from the start, 1: from the cursor, 2: from the last byte.
    void seek(int offset, int whence);
    // The cursor (tests and fuzzing).
    uint32_t tell() const { return m_nReadPos; }
    const std::vector<unsigned char>& bytes() const { return m_vBuffer; }

    // ---- writers ----
    void write_int8(signed char v);
    void write_int16(short v);
    void write_int32(int v);
    void write(int v);
    void write_int64(long long v);
    void write_float32(float v);
    void write_utf8(const std::string& text);
    void writeBytes(const unsigned char* data, unsigned int count);
    void write(const unsigned char* data, unsigned int count);
    void write(const unsigned short* data, unsigned int count);
    void write(const unsigned int* data, unsigned int count);
    void write(const std::vector<int>& v);
    void write(const std::vector<short>& v);
    void write(const std::vector<signed char>& v);
    void write(const time_t* time);

    // ---- readers (a value that does not fit whole reads as 0) ----
    void readBytes(unsigned char* dst, unsigned int count);
    signed char read_int8();
    short read_int16();
    int read_int32();
    long long read_int64();
    float read_float32();
    std::string read_utf8();
    // The pointer forms need room for 65,535 entries.
    void read(unsigned char* data, unsigned int* count);
    void read(unsigned short* data, unsigned int* count);
    void read(unsigned int* data, unsigned int* count);
    void read(std::vector<int>& v);
    void read(std::vector<short>& v);
    void read(std::vector<signed char>& v);
    std::vector<int> read_array_int32();
    std::vector<short> read_array_int16();
    std::vector<signed char> read_array_int8();
    void read(time_t* time);

    // ---- whole buffer ----
    // False (and an empty stream) for a missing or empty file.
    bool load(const std::string& path, bool unscramble);
    // Replaces the file atomically; false when it could not be written. An
    // empty stream writes nothing and gives true.
    bool save(const std::string& path, bool scramble);
    bool parse(const std::string& bytes, bool unscramble);
    bool wrap(std::string& out, bool scramble) const;

private:
    void appendLittleEndian(uint64_t value, unsigned int bytes);
    uint64_t readLittleEndian(unsigned int bytes);
    // The count written for `n` entries, logged when it had to be cut.
    uint16_t countFor(size_t n, const char* what);
    uint16_t read_count();
    size_t entriesThatFit(size_t n, unsigned int width) const;
    // A count, then that many fixed-width values.
    template <typename T>
    void writeCounted(const T* data, size_t count, const char* what);
    template <typename T>
    T readValue();
    template <typename T>
    void readCounted(T* data, unsigned int* count);
    template <typename T>
    void readCounted(std::vector<T>& v);

    std::vector<unsigned char> m_vBuffer;
    uint32_t m_nReadPos = 0;
};
