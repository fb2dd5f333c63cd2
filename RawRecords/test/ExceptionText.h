#ifndef RAWRECORDS_TEST_EXCEPTIONTEXT_H
#define RAWRECORDS_TEST_EXCEPTIONTEXT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RawRecords/DataFormatException.h"

// The text of the DataFormatException that `f` throws; empty when it throws none.
inline std::string exceptionText(const std::function<void()>& f) {
  try {
    f();
  } catch (const rawrecords::DataFormatException& e) {
    return e.what();
  }
  return "";
}

// Expects `f` to throw DataFormatException whose text contains `text`.
inline void expectThrowsWith(const std::function<void()>& f, const std::string& text) {
  const std::string thrown = exceptionText(f);
  EXPECT_NE(thrown.find(text), std::string::npos)
      << (thrown.empty() ? "no exception, expected one containing: " + text : thrown);
}

#endif
