// Lists converted but not yet in place, put in place a group at a time.
#pragma once
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "ListFile.h"
#include "SameFileChecks.h"

namespace halvex {

// A batch's lists reach the disk a group at a time: the write-back of every file is started, then
// each is waited for (fsync, FlushFileBuffers); only then is each destination replaced (its source
// checked once more just before), in the order of the batch. Each folder is synced once, at the
// end of the run, which makes every rename in it durable together. A list is never renamed before
// it is on the disk, so a crash at any moment leaves every destination its old whole list or its
// new one: a rename that the crash took back leaves the old one. The group is bounded, as each
// list in it holds a file open.
class CommitGroup {
 public:
  static constexpr std::size_t kLimit = 256;
  // The group's files are waited for by this many threads at once. One at a time, each wait after
  // the first found the file system's journal already committed and still asked the disk to empty
  // its cache for that file alone; waits made together share one commit and one cache flush.
  static constexpr std::size_t kSyncThreads = 8;

  // `destinations`, for a batch, is asked just before each rename whether a list written earlier
  // is there now (a name that named nothing when the list was converted may name a result by
  // then), and told of each rename.
  explicit CommitGroup(BatchDestinations* destinations) : destinations_(destinations) {}
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;

  bool Full() const { return members_.size() >= kLimit; }
  // Job `index` of the batch waits for the next Flush.
  void Add(const Job& job, std::size_t index, ConvertedList list);

  // Every waiting list put in place once durable, each saying what became of it; the worst exit
  // status.
  int Flush();

  // After the last Flush: the folders of every list put in place synced, so that their new names
  // survive a power cut; the worst exit status.
  int SyncFolders();

 private:
  struct Member {
    Job job;
    std::size_t index;
    ConvertedList list;
    std::exception_ptr failure;  // why it could not be made durable: left out, its destination untouched
  };
  void MakeDurable();  // every member, on up to kSyncThreads threads
  int Replace(Member& m);

  BatchDestinations* destinations_;
  std::vector<Member> members_;
  std::vector<std::string> folders_;  // where lists were renamed, for SyncFolders
};

}  // namespace halvex
