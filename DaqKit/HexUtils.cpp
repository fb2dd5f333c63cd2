/*
 * Formats through a hex stream and parses through one. isValidHex() validates by round trip: it
 * parses the normalised text, formats the value back with the same digit count and compares. The
 * parse overloads add a length cap and the conversion to int or long.
 */
#include "DaqKit/HexUtils.h"

#include <iomanip>
#include <sstream>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>

namespace quordaq {
namespace HexUtils {

namespace {

// "0x" plus 8 digits for 32 bits; 607 likewise "0x" plus 16 digits.
const size_t kMaxIntText = 10;
const size_t kMaxLongText = 18;

std::string formatBits(uint64_t bits, int ndigits) {
  std::ostringstream out;
  // setw pads the digits only, after "0x"; a negative ndigits means no padding, and a longer value
  // is never cut.
  out << "0x" << std::uppercase << std::hex << std::setfill('0') << std::setw(ndigits < 0 ? 0 : ndigits) << bits;
  return out.str();
}

}  // namespace

// The unsigned 32-bit cast prints -1 as "0xFFFFFFFF", not sixteen F's.
std::string format(const int& value, const int& ndigits) { return formatBits(static_cast<uint32_t>(value), ndigits); }

std::string format(const long& value, const int& ndigits) { return formatBits(static_cast<uint64_t>(value), ndigits); }

std::string format(const std::string& decimalString, const int& ndigits) {
  // "-1" gives "0xFFFFFFFF" with ndigits 8 and "0xFFFFFFFFFFFFFFFF" with 16.
  if (ndigits <= 8) return format(boost::lexical_cast<int>(decimalString), ndigits);
  return format(boost::lexical_cast<long>(decimalString), ndigits);
}

int64_t unsafeParse(const std::string& hexString) {
  std::istringstream in(hexString);
  uint64_t value = 0;
  in >> std::hex >> value;
  // A value too large for 64 bits fails the read and also yields 0.
  return in.fail() ? 0 : static_cast<int64_t>(value);
}

bool isValidHex(const std::string& hexString) {
  // " 0x00ff " becomes "0X00FF", value 255, format(255, 4) gives "0X00FF": valid. "0x1G" reads 1,
  // formats as "0X01": invalid. "0x" reads nothing, formats as "0X0": invalid.
  const std::string text = boost::algorithm::to_upper_copy(boost::algorithm::trim_copy(hexString));
  if (!boost::algorithm::starts_with(text, "0X")) return false;
  const int ndigits = static_cast<int>(text.size()) - 2;
  const long value = unsafeParse(text);
  return boost::algorithm::to_upper_copy(format(value, ndigits)) == text;
}

bool parse(const std::string& hexString, int& decimalValue) {
  if (hexString.size() > kMaxIntText || !isValidHex(hexString)) return false;
  // Through uint32_t, so "0xFFFFFFFF" yields -1.
  decimalValue = static_cast<int>(static_cast<uint32_t>(unsafeParse(hexString)));
  return true;
}

bool parse(const std::string& hexString, long& decimalValue) {
  if (hexString.size() > kMaxLongText || !isValidHex(hexString)) return false;
  // An 18-character "0xFFFFFFFFFFFFFFFF" yields -1.
  decimalValue = static_cast<long>(unsafeParse(hexString));
  return true;
}

}  // namespace HexUtils
}  // namespace quordaq
