#ifndef QUORDATABASE_COLUMN_H
#define QUORDATABASE_COLUMN_H

#include <iostream>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <boost/lexical_cast.hpp>

namespace quor {
namespace database {

// Told whenever a column it watches takes a value (a table's key index
// watches the key columns of the rows the table holds).
class ColumnWatcher {
 public:
  virtual void ColumnChanged() = 0;

 protected:
  ~ColumnWatcher() = default;
};

// One value of a table column, kept as text and converted on access.
// A fresh column is NULL with an empty text.
class Column {
 public:
  Column() = default;
  Column(const std::string& name, const std::string& type, bool canBeNull, int tolType = 0, float tolerance = 0.0f)
      : fCanBeNull(canBeNull),
        fIsBool(type == "bool"),
        fIsAutoIncr(type == "autoincr"),
        fTolType(tolType),
        fTolerance(tolerance),
        fType(type),
        fName(name) {}

  const std::string& Name() const { return fName; }
  const std::string& Type() const { return fType; }
  bool IsNull() const { return fIsNull; }
  bool Modified() const { return fModified; }
  bool CanBeNull() const { return fCanBeNull; }
  int TolType() const { return fTolType; }
  float Tolerance() const { return fTolerance; }

  template <class T>
  bool Get(T& val) const {
    if (fIsNull) return false;
    try {
      val = Convert<T>(fValue);
      return true;
    } catch (const boost::bad_lexical_cast&) {
      std::cerr << "Column::Get(): Bad_lexical_cast! Value = " << fValue << std::endl;
      return false;
    }
  }

  template <class T>
  bool Set(const T& val, bool ignoreAutoIncr = false) {
    if (!ignoreAutoIncr && fIsAutoIncr) {
      std::cerr << "Cannot set a column of type \"autoincr\"!" << std::endl;
      return false;
    }
    std::string text;
    try {
      text = boost::lexical_cast<std::string>(val);
    } catch (const boost::bad_lexical_cast&) {
      std::cerr << "Column::Set(): Bad lexical cast! Value = " << val << std::endl;
      return false;
    }
    if (!StoreText(std::move(text))) return false;
    fWatcher.Tell();
    return true;
  }

  template <class T>
  bool Update(const T& val) {
    const bool stored = Set(val, false);
    if (stored) fModified = true;
    return stored;
  }

  // Whether two column names are the same, ignoring the case of ASCII
  // letters (names are ASCII letters, digits and underscores).
  static bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
  }

  // Layer use: a value as the server or a table file gives it. NULL is
  // kept as NULL, any text (empty or "NULL" included) as that text, except
  // that bool columns keep the "1"/"0" form of Set.
  void Assign(std::string text, bool isNull) {
    if (isNull) {
      fIsNull = true;
      fValue.clear();
    } else if (fIsBool) {
      StoreText(std::move(text));
    } else {
      fIsNull = false;
      fValue = std::move(text);
    }
    fWatcher.Tell();
  }

  // Layer use: the text held, whatever the type (empty for a fresh or
  // assigned NULL).
  const std::string& Text() const { return fValue; }

  // Layer use: the value was written to the server.
  void ClearModified() { fModified = false; }

  // Layer use: `watcher` is told of every later value (null: nobody).
  void SetWatcher(ColumnWatcher* watcher) { fWatcher.to = watcher; }

 private:
  // Integers narrower than 64 bits are read as 64 bits and range-checked:
  // the narrow conversion itself overflows on out-of-range text.
  template <class T>
  static T Convert(const std::string& text) {
    constexpr bool narrow = std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                            !std::is_same<T, char>::value && !std::is_same<T, signed char>::value &&
                            !std::is_same<T, unsigned char>::value && sizeof(T) < sizeof(long long);
    if constexpr (narrow) {
      typedef typename std::conditional<std::is_signed<T>::value, long long, unsigned long long>::type Wide;
      if (std::is_unsigned<T>::value && !text.empty() && text[0] == '-') throw boost::bad_lexical_cast();
      const Wide wide = boost::lexical_cast<Wide>(text);
      if (wide < static_cast<Wide>(std::numeric_limits<T>::min()) ||
          wide > static_cast<Wide>(std::numeric_limits<T>::max()))
        throw boost::bad_lexical_cast();
      return static_cast<T>(wide);
    } else {
      return boost::lexical_cast<T>(text);
    }
  }

  static char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  bool StoreText(std::string text) {
    if (fIsBool) {
      static const char* const kTrue[] = {"TRUE", "t", "true", "y", "yes", "1", "on"};
      fIsNull = false;
      fValue = "0";
      for (const char* t : kTrue)
        if (text == t) fValue = "1";
      return true;
    }
    if (text.empty()) return false;
    fIsNull = (text == "NULL");
    fValue = std::move(text);
    return true;
  }

  bool fCanBeNull = true;
  bool fIsBool = false;  // the type, read on every value
  bool fIsAutoIncr = false;
  bool fIsNull = true;
  bool fModified = false;
  int fTolType = 0;
  float fTolerance = 0.0f;
  std::string fType;
  std::string fName;
  std::string fValue;

  // Stays with its column: a copy starts unwatched, and a column assigned
  // to keeps its watcher and tells it.
  struct WatcherLink {
    WatcherLink() = default;
    WatcherLink(const WatcherLink&) noexcept {}
    WatcherLink& operator=(const WatcherLink&) {
      Tell();
      return *this;
    }
    void Tell() const {
      if (to) to->ColumnChanged();
    }
    ColumnWatcher* to = nullptr;
  };
  // Declared last: a defaulted assignment of Column assigns the members in
  // order, so the watcher is told once the new value is in place.
  WatcherLink fWatcher;
};

}  // namespace database
}  // namespace quor

#endif
