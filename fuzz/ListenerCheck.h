// What the fuzz targets check of the reading events: a listener never changes what is read, and
// every event it hears belongs to the line being read and names a field of that line's version.
#pragma once
#include <bit>
#include <cstdint>
#include <tuple>

#include "FuzzCheck.h"
#include "ReadListener.h"
#include "TaskLineV4.h"
#include "TaskLineV5.h"

namespace halvex {

class ListenerCheck final : public ReadListener {
 public:
  std::size_t expectedLine = 0;  // the index of the line being read

  void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view) override {
    FuzzCheck(lineIndex == expectedLine, "an event names another line than the one being read");
    FuzzCheck(static_cast<int>(event) < kReadEventCount, "an event of no known kind");
    const bool wholeLine = event == ReadEvent::kNotUnscrambled || event == ReadEvent::kRepeated;
    FuzzCheck(wholeLine ? field == 0 : field >= 1 && field <= 17, "an event names no field, or one of no line");
  }
};

// Every member of a version 5 task but the Id, which is new for every line.
inline auto TaskMembers(const TBackUp5& r) {
  return std::tuple(r.Text1, r.Text2, r.Text3, r.ScheduleKind, r.Flag5, r.Flag6, r.Flag7, r.Flag8, r.Flag9, r.Flag10,
                    r.Text11, std::bit_cast<std::uint64_t>(r.DateTime), r.Byte13, r.Byte14, r.Number15, r.Text16,
                    r.Text17, r.Flag19, r.Text20, r.Number21, r.Text22, r.Text23, r.Text24, r.Flag25, r.Number26,
                    std::bit_cast<std::uint64_t>(r.Float27), r.Byte28);
}

inline auto TaskMembers(const TBackUp4& r) {
  return std::tuple(r.Text1, r.Text2, r.Text3, r.ScheduleKind, r.Flag5, r.Flag6, r.Flag7, r.Flag8, r.Flag9, r.Flag10,
                    r.Text11, std::bit_cast<std::uint64_t>(r.DateTime), r.Byte13, r.Byte14, r.Number15, r.Text16,
                    r.Text17);
}

}  // namespace halvex
