#ifndef DAQKIT_HEXUTILS_H
#define DAQKIT_HEXUTILS_H

#include <cstdint>
#include <string>

namespace quordaq {
// Hexadecimal formatting and validated parsing.
namespace HexUtils {

// "0x" and the 32- or 64-bit pattern in upper case, padded with "0" to at
// least ndigits digits and never cut.
std::string format(const int& value, const int& ndigits);
std::string format(const long& value, const int& ndigits);
// A decimal text, at 32 bits for ndigits up to 8, else at 64 bits; a text
// that does not convert throws boost::bad_lexical_cast.
std::string format(const std::string& decimalString, const int& ndigits);

// Reads a hexadecimal number as a stream does; 0 when nothing can be read.
int64_t unsafeParse(const std::string& hexString);
// "0x" or "0X" and at least one hexadecimal digit, blanks around allowed,
// a value that fits in 64 bits.
bool isValidHex(const std::string& hexString);
// False, leaving the value unchanged, for an invalid text or one longer than
// 10 (int) or 18 (long) characters, blanks included.
bool parse(const std::string& hexString, int& decimalValue);
bool parse(const std::string& hexString, long& decimalValue);

}  // namespace HexUtils
}  // namespace quordaq

#endif
