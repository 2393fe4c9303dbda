// A task list as a file: the exact rules for cutting its bytes into lines and writing them back,
// and the detection of the version that wrote it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ByteScan.h"
#include "CodePage.h"
#include "ListVersion.h"

namespace halvex {

// Cuts bytes into lines as they arrive, so a list of any length streams through fixed memory.
// A line ends at CR, LF or NUL; after a CR one LF is skipped (so CR LF, CR and LF each end one
// line, and LF CR ends a line and then an empty one). A NUL ends the whole text. A last line
// without a line break is still a line; a break at the very end adds no empty line.
class LineSplitter {
 public:
  // Calls onLine(std::string_view) for every complete line in `chunk`. An onLine that returns
  // bool stops the splitting by returning false: no further line reaches it, from this chunk or
  // any later one, nor from Finish (a list refused at its first line must not go on at its second).
  template <class OnLine>
  void Feed(std::string_view chunk, OnLine&& onLine);
  // Ends the text: the unfinished last line, if any, is passed on.
  template <class OnLine>
  void Finish(OnLine&& onLine);
  // True once a NUL byte has ended the text: nothing fed after it counts.
  bool Ended() const { return ended_; }
  // True once onLine has asked to stop.
  bool Stopped() const { return stopped_; }
  // Once Ended: whether text stood before the NUL in its line (so that line was passed on, cut),
  // and how many bytes of the chunk that held the NUL came after it.
  bool CutLineHadText() const { return cutLineHadText_; }
  std::size_t BytesAfterNul() const { return bytesAfterNul_; }

 private:
  // Passes one line on; false when onLine asks to stop.
  template <class OnLine>
  bool Deliver(OnLine& onLine, std::string_view line);

  std::string partial_;
  bool skipLf_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  bool cutLineHadText_ = false;
  std::size_t bytesAfterNul_ = 0;
};

// The lines of a whole file's bytes.
std::vector<std::string> SplitListText(std::string_view bytes);

// The bytes of a saved list: every line followed by CR LF, the last one included.
std::string JoinListText(const std::vector<std::string>& lines);

// The version of a list judged by its first line alone: 3.x when it unscrambles with the list key
// to a text that is neither empty nor an error, else 4.x or 5.x for 17 or 28 comma-text items,
// else unknown.
ListVersion DetectFirstLineVersion(std::string_view firstLine, std::string_view listKey, const CodePage& page);

// The version of a loaded list: 5.x for a list with no lines, else that of its first line.
ListVersion DetectVersion(const std::vector<std::string>& lines, std::string_view listKey, const CodePage& page);

template <class OnLine>
bool LineSplitter::Deliver(OnLine& onLine, std::string_view line) {
  if constexpr (std::is_same_v<std::invoke_result_t<OnLine&, std::string_view>, bool>) {
    if (!onLine(line)) stopped_ = true;
  } else {
    onLine(line);
  }
  return !stopped_;
}

template <class OnLine>
void LineSplitter::Feed(std::string_view chunk, OnLine&& onLine) {
  std::size_t i = 0;
  const std::size_t n = chunk.size();
  while (i < n && !ended_ && !stopped_) {
    if (skipLf_) {
      skipLf_ = false;
      if (chunk[i] == '\n') {
        ++i;
        continue;
      }
    }
    const std::size_t end = FindLineEnd(chunk, i);
    if (end == n) {
      partial_.append(chunk.substr(i));
      return;
    }
    const char terminator = chunk[end];
    if (terminator == '\0') {
      ended_ = true;
      partial_.append(chunk.substr(i, end - i));
      cutLineHadText_ = !partial_.empty();
      bytesAfterNul_ = n - end - 1;
      Finish(onLine);
      return;
    }
    if (partial_.empty()) {
      if (!Deliver(onLine, chunk.substr(i, end - i))) return;
    } else {
      partial_.append(chunk.substr(i, end - i));
      const bool more = Deliver(onLine, std::string_view(partial_));
      partial_.clear();
      if (!more) return;
    }
    skipLf_ = terminator == '\r';
    i = end + 1;
  }
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& onLine) {
  if (!partial_.empty() && !stopped_) Deliver(onLine, std::string_view(partial_));
  partial_.clear();
  skipLf_ = false;
}

}  // namespace halvex
