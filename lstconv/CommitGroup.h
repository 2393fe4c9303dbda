// Lists converted but not yet in place, put in place a group at a time.
#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "ListFile.h"
#include "SameFileChecks.h"

namespace halvex {

// A batch's lists reach the disk a group at a time. When a group is full, the write-back of its
// files is started and they are waited for (fsync, FlushFileBuffers) by threads of their own while
// the next group is converted; when that one is full in its turn, the first is put in place: each
// destination replaced (its source checked once more just before), in the order of the batch, on
// the calling thread. Each folder is synced once, at the end of the run, which makes every rename
// in it durable together. A list is never renamed before it is on the disk, so a crash at any
// moment leaves every destination its old whole list or its new one: a rename that the crash took
// back leaves the old one. The groups are bounded, as each list in them holds a file open: two
// groups at most, the one being filled and the one being synced.
class CommitGroup {
 public:
  static constexpr std::size_t kLimit = 256;  // lists a group; twice as many files open at most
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
  // Stops and waits for the syncing threads; lists not put in place are removed, their
  // destinations untouched.
  ~CommitGroup();

  // Job `index` of the batch waits in the group being filled.
  void Add(const Job& job, std::size_t index, ConvertedList list);

  // The group synced before is put in place, and the full one starts syncing; each list put in
  // place says what became of it. The worst exit status.
  int Flush();

  // At the end of the run: every list put in place once durable, then their folders synced so
  // that their new names survive a power cut. The worst exit status.
  int Finish();

 private:
  struct Member {
    Job job;
    std::size_t index;
    ConvertedList list;
    std::exception_ptr failure;  // why it could not be made durable: left out, its destination untouched
  };
  // The filled group becomes the syncing one, waited for by up to kSyncThreads threads, this one
  // among them when `alsoHere`.
  void StartSyncing(bool alsoHere);
  int PutSyncedInPlace();  // waits for the syncing group, then replaces its destinations
  int Replace(Member& m);
  int SyncFolders();

  BatchDestinations* destinations_;
  std::vector<Member> members_;                // the group being filled
  std::vector<Member> syncing_;                // the group being made durable by syncers_
  std::atomic<std::size_t> nextWriteBack_{0};  // the next member of syncing_ to start writing back
  std::atomic<std::size_t> next_{0};           // the next member of syncing_ to wait for
  std::vector<std::thread> syncers_;
  std::vector<std::string> folders_;  // where lists were renamed, for SyncFolders
};

}  // namespace halvex
