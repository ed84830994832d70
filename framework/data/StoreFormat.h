#pragma once
// The plain-data form in which stored values are written to disk: null, Boolean, int, number,
// text, bytes, list and record, nothing else. The reader is bounded (depth, sizes, counts are
// checked against what is left) and builds only those kinds, so a changed file can at worst
// give wrong data, never other objects or runaway memory.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "utils/Value.h"

class StoreFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StoreFormat {
  public:
    static constexpr int MAX_DEPTH = 32;
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    // Values (every null, flag, text, item and field counts) one encoding may hold: a file of
    // one-byte values would otherwise make millions of them. The game stores a handful.
    static constexpr std::size_t MAX_VALUES = 1u << 16;

    // One value; a callable, nesting deeper than MAX_DEPTH or more than MAX_VALUES values raise
    // StoreFormatError, so nothing is written that could not be read back.
    static Bytes encode(const Value& value);
    // The exact inverse of encode; anything malformed, or bytes left over, raises.
    static Value decode(const std::uint8_t* data, std::size_t size);
    static Value decode(const Bytes& bytes) { return decode(bytes.data(), bytes.size()); }

    // A whole store file: a mark, a version, the value and a checksum, so that damage is
    // recognised rather than read as other data.
    static Bytes encodeFile(const Value& value);
    static Value decodeFile(const std::uint8_t* data, std::size_t size);
    static Value decodeFile(const Bytes& bytes) { return decodeFile(bytes.data(), bytes.size()); }
};
