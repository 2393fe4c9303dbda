// Lists converted but not yet in place, put in place a group at a time.
#pragma once
#include <cstddef>
#include <vector>

#include "ListFile.h"
#include "SameFileChecks.h"

namespace halvex {

// A batch's lists reach the disk a group at a time: the write-back of every file is started, then
// each is waited for, which the file system serves with one commit of its journal for the whole
// group rather than one a list; only then is each destination replaced (its source checked once
// more just before), and each folder synced once. A list is never renamed before it is on the
// disk, so a crash at any moment leaves every destination its old whole list or its new one. The
// group is bounded, as each list in it holds a file open.
class CommitGroup {
 public:
  static constexpr std::size_t kLimit = 256;

  // `destinations`, for a batch, is asked just before each rename whether a list written earlier
  // is there now (a name that named nothing when the list was converted may name a result by
  // then), and told of each rename.
  explicit CommitGroup(BatchDestinations* destinations) : destinations_(destinations) {}
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;

  bool Full() const { return members_.size() >= kLimit; }
  // Job `index` of the batch waits for the next Flush.
  void Add(const Job& job, std::size_t index, ConvertedList list);

  // Every waiting list put in place, each saying what became of it; the worst exit status.
  int Flush();

 private:
  struct Member {
    Job job;
    std::size_t index;
    ConvertedList list;
    bool failed = false;  // not on the disk: left out, its destination untouched
  };
  // Puts one list that is on the disk in place and says so; its folder, if it needs a sync.
  int Replace(Member& m, std::vector<std::string>& folders);

  BatchDestinations* destinations_;
  std::vector<Member> members_;
};

}  // namespace halvex
