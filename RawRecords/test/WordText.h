#ifndef RAWRECORDS_TEST_WORDTEXT_H
#define RAWRECORDS_TEST_WORDTEXT_H

#include <cstdint>
#include <cstdio>
#include <string>

// Expected print texts of single words, written apart from the record base.

// "0x%08x" of the word.
inline std::string hexText(uint32_t word) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(word));
  return text;
}

// The 32 bits from bit 31 down, a blank after every 8, then a line end.
inline std::string binaryText(uint32_t word) {
  std::string text;
  for (int bit = 31; bit >= 0; --bit) {
    text += ((word >> bit) & 1u) ? '1' : '0';
    if (bit % 8 == 0) text += ' ';
  }
  return text + "\n";
}

#endif
