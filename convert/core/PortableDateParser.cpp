// The system date parser's forms, read in two steps as it reads them: the text is cut into
// numbers, month names and the markers that join or follow them; then the numbers joined by time
// separators (or followed by the am or pm text) are the time, and the rest the date.
#include "PortableDateParser.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "DateReading.h"

namespace halvex {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 14> kDayNames = {"Monday",   "Tuesday", "Wednesday", "Thursday", "Friday",
                                                        "Saturday", "Sunday",  "Mon",       "Tue",      "Wed",
                                                        "Thu",      "Fri",     "Sat",       "Sun"};

// A year of more digits is out of the parser's range; the cap keeps a long run of digits from
// wrapping around into a small number.
constexpr unsigned long kNumberCap = 1000000;

enum class Marker { kNone, kAm, kPm };

struct Item {
  unsigned long value = 0;
  bool month = false;      // a month name: its value is the month
  bool timeAfter = false;  // a time separator follows
  Marker marker = Marker::kNone;
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view word) {
  return !word.empty() && text.size() >= word.size() && SameIgnoringAsciiCase(text.substr(0, word.size()), word);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The text as items; nothing when a character or a marker stands where the parser takes none.
std::optional<std::vector<Item>> Cut(std::string_view text, const LocaleValues& locale) {
  std::vector<Item> items;
  int dateSeparators = 0;
  bool marked = false;
  auto mark = [&](Marker marker) {
    if (items.empty() || marked) return false;
    items.back().marker = marker;
    marked = true;
    return true;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool last = i + 1 == text.size();
    if (c >= '0' && c <= '9') {
      Item item;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        item.value = item.value * 10 + static_cast<unsigned long>(text[i++] - '0');
        if (item.value > kNumberCap) item.value = kNumberCap;
      }
      items.push_back(item);
      continue;
    }
    const bool letter = (AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    if (letter) {
      const std::string_view rest = text.substr(i);
      std::size_t length = 0;
      for (std::size_t m = 0; m < 12 && length == 0; ++m) {
        for (std::string_view name : {kMonthNames[m], kMonthAbbreviations[m]}) {
          if (!StartsWithIgnoringCase(rest, name)) continue;
          Item item;
          item.value = m + 1;
          item.month = true;
          items.push_back(item);
          length = name.size();
          break;
        }
      }
      for (std::string_view name : kDayNames)
        if (length == 0 && StartsWithIgnoringCase(rest, name)) length = name.size();
      if (length == 0 && StartsWithIgnoringCase(rest, locale.amDesignator)) {
        if (!mark(Marker::kAm)) return std::nullopt;
        length = locale.amDesignator.size();
      }
      if (length == 0 && StartsWithIgnoringCase(rest, locale.pmDesignator)) {
        if (!mark(Marker::kPm)) return std::nullopt;
        length = locale.pmDesignator.size();
      }
      if (length == 0) return std::nullopt;
      i += length;
      continue;
    }
    if (c == '/' || c == '-' || c == locale.dateSeparator) {
      if (++dateSeparators > 2 || items.empty() || last) return std::nullopt;
    } else if (c == ':' || c == '.' || c == locale.timeSeparator) {
      if (items.empty() || last) return std::nullopt;
      items.back().timeAfter = true;
    } else if (c == ',') {
      if (last) return std::nullopt;
    } else if (!IsBlank(c)) {
      return std::nullopt;
    }
    ++i;
  }
  if (items.empty()) return std::nullopt;
  return items;
}

enum class Order { kMonthDayYear, kYearMonthDay, kYearDayMonth, kDayMonthYear };

Order ShortDateOrder(std::string_view shortDateFormat) {
  for (char c : shortDateFormat) {
    switch (AsciiUpper(c)) {
      case 'D': return Order::kDayMonthYear;
      case 'Y':
      case 'E': return Order::kYearMonthDay;
      case 'M': return Order::kMonthDayYear;
      default: break;
    }
  }
  return Order::kMonthDayYear;
}

struct Day {
  unsigned long year = 0, month = 0, day = 0;
};

bool IsLeapYear(unsigned long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The day that a year, a month and a day of the month name, the year moved out of two digits;
// nothing when there is no such day. An order of the parts is tried by whether they make one.
std::optional<Day> CalendarDay(const Item& year, const Item& month, const Item& day) {
  if (year.month || day.month) return std::nullopt;
  Day out{year.value, month.value, day.value};
  if (out.year < 100) {
    constexpr unsigned long kLast = kTwoDigitYearMax, kCentury = kLast - kLast % 100;
    out.year += out.year <= kLast % 100 ? kCentury : kCentury - 100;
  }
  static constexpr unsigned long kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (out.year > 9999 || out.month < 1 || out.month > 12 || out.day < 1) return std::nullopt;
  if (out.day > (out.month == 2 && IsLeapYear(out.year) ? 29 : kDays[out.month - 1])) return std::nullopt;
  return out;
}

// Three parts: the short date's order when they make a date in it, else the first order that does.
std::optional<Day> DayOfThree(const Item* parts, Order preferred) {
  const Order orders[] = {preferred, Order::kMonthDayYear, Order::kYearMonthDay, Order::kYearDayMonth,
                          Order::kDayMonthYear};
  for (const Order order : orders) {
    std::optional<Day> day;
    switch (order) {
      case Order::kMonthDayYear: day = CalendarDay(parts[2], parts[0], parts[1]); break;
      case Order::kYearMonthDay: day = CalendarDay(parts[0], parts[1], parts[2]); break;
      case Order::kYearDayMonth: day = CalendarDay(parts[0], parts[2], parts[1]); break;
      case Order::kDayMonthYear: day = CalendarDay(parts[2], parts[1], parts[0]); break;
    }
    if (day) return day;
  }
  return std::nullopt;
}

// Two parts: a day and a month of the current year, else a month and a year on its first day.
std::optional<Day> DayOfTwo(const Item& a, const Item& b, Order preferred, int currentYear) {
  Item year;
  year.value = static_cast<unsigned long>(currentYear);
  Item first;
  first.value = 1;
  if (a.month && b.month) return std::nullopt;
  if (a.month || b.month) {
    const Item& month = a.month ? a : b;
    const Item& number = a.month ? b : a;
    if (number.value >= 1 && number.value <= 31) return CalendarDay(year, month, number);
    return CalendarDay(number, month, first);
  }
  const bool dayFirst = preferred == Order::kDayMonthYear;
  if (auto day = CalendarDay(year, dayFirst ? b : a, dayFirst ? a : b)) return day;
  if (auto day = CalendarDay(year, dayFirst ? a : b, dayFirst ? b : a)) return day;
  // No day in either order (2/29 in a year without it): a month and a year, in either order.
  if (auto day = CalendarDay(b, a, first)) return day;
  return CalendarDay(a, b, first);
}

}  // namespace

bool ParsePortableDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value) {
  const std::optional<std::vector<Item>> cut = Cut(text, locale);
  if (!cut) return false;
  const std::vector<Item>& items = *cut;
  const std::size_t count = items.size();

  // The time: the numbers joined by time separators, or one number with a marker.
  std::vector<bool> inTime(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i].timeAfter) {
      if (i + 1 == count) return false;
      inTime[i] = inTime[i + 1] = true;
    }
    if (items[i].marker != Marker::kNone) inTime[i] = true;
  }
  std::size_t timeBegin = count, timeEnd = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (!inTime[i]) continue;
    if (timeBegin == count)
      timeBegin = i;
    else if (!inTime[i - 1])
      return false;  // two times
    timeEnd = i + 1;
  }
  if (timeBegin == count) timeBegin = timeEnd = 0;
  const std::size_t timeCount = timeEnd - timeBegin;
  if (timeCount > 3 || (timeCount > 0 && timeBegin != 0 && timeEnd != count)) return false;

  unsigned long clock[3] = {0, 0, 0};
  Marker marker = Marker::kNone;
  for (std::size_t i = 0; i < timeCount; ++i) {
    const Item& item = items[timeBegin + i];
    if (item.month) return false;
    clock[i] = item.value;
    if (item.marker != Marker::kNone) marker = item.marker;
  }
  unsigned long hour = clock[0];
  if (marker == Marker::kPm && hour < 12) hour += 12;
  if (marker == Marker::kAm && hour == 12) hour = 0;
  if (hour > 23 || clock[1] > 59 || clock[2] > 59) return false;

  // The date: what stands before or after the time.
  const Item* parts = items.data() + (timeBegin == 0 ? timeEnd : 0);
  const std::size_t partCount = count - timeCount;
  const Order preferred = ShortDateOrder(locale.shortDateFormat);
  std::optional<Day> day;
  switch (partCount) {
    case 0: day = Day{1899, 12, 30}; break;
    case 2: day = DayOfTwo(parts[0], parts[1], preferred, currentYear); break;
    case 3: day = DayOfThree(parts, preferred); break;
    default: return false;
  }
  if (!day) return false;

  // The time counts away from day 0 on either side of it, as OLE Automation dates do.
  double date =
      OleDateOf(static_cast<int>(day->year), static_cast<unsigned>(day->month), static_cast<unsigned>(day->day));
  const double sign = date < 0 ? -1.0 : 1.0;
  date += static_cast<double>(hour) / 24.0 * sign;
  date += static_cast<double>(clock[1]) / 1440.0 * sign;
  date += static_cast<double>(clock[2]) / 86400.0 * sign;
  value = date;
  return true;
}

}  // namespace halvex
