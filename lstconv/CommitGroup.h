// Lists converted but not yet in place, put in place a group at a time.
#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "FileIo.h"
#include "ListFile.h"
#include "SameFileChecks.h"

namespace halvex {

// A batch's lists reach the disk a group at a time. When a group is full, the write-back of its
// files is started and they are waited for (fsync, FlushFileBuffers) by threads of their own while
// the next group is converted; when that one is full in its turn, the first is put in place, as
// one step that no signal cuts in two: each destination replaced (its source checked once more
// just before), in the order of the batch, on the calling thread; then each folder renamed into
// synced once, which makes every rename in it durable together; then the "converted" line of each
// list. A list is never renamed before it is on the disk, and never said converted before its
// name is, so a crash at any moment leaves every destination its old whole list or its new one,
// and the new one for every list said converted. The groups are bounded, as each list in them
// holds a file open: two groups at most, the one being filled and the one being synced.
class CommitGroup {
 public:
  static constexpr std::size_t kLimit = 256;  // lists a group at most
  // The group's files are waited for by this many threads at once. One at a time, each wait after
  // the first found the file system's journal already committed and still asked the disk to empty
  // its cache for that file alone; waits made together share one commit and one cache flush.
  static constexpr std::size_t kSyncThreads = 8;
  // Files open besides the two groups' (the standard streams, the report, the source and the list
  // being converted, a folder being synced, what the C library opens for itself).
  static constexpr std::size_t kOtherFilesOpen = 16;

  // Lists a group when the process may hold `openFiles` files open: two groups and the others fit.
  static std::size_t LimitFor(std::size_t openFiles);

  // `destinations`, for a batch, is asked just before each rename whether a list written earlier
  // is there now (a name that named nothing when the list was converted may name a result by
  // then), and told of each rename. `limit` lists make a group; `calls` sync the folders.
  CommitGroup(BatchDestinations* destinations, std::size_t limit, const FileCalls& calls = SystemFileCalls())
      : destinations_(destinations), limit_(limit ? limit : 1), calls_(calls) {}
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;

  bool Full() const { return members_.size() >= limit_; }
  // Stops and waits for the syncing threads; lists not put in place are removed, their
  // destinations untouched.
  ~CommitGroup();

  // Job `index` of the batch waits in the group being filled.
  void Add(const Job& job, std::size_t index, ConvertedList list);

  // The group synced before is put in place, and the full one starts syncing; each list put in
  // place says what became of it. The worst exit status.
  int Flush();

  // At the end of the run: every list put in place once durable. The worst exit status.
  int Finish();

 private:
  struct Member {
    Job job;
    std::size_t index;
    ConvertedList list;
    std::exception_ptr failure;  // why it could not be made durable: left out, its destination untouched
    bool placed = false;         // its destination was replaced
    std::string folder;          // where it was renamed; empty for a stream
  };
  // The filled group becomes the syncing one, waited for by up to kSyncThreads threads, this one
  // among them when `alsoHere`.
  void StartSyncing(bool alsoHere);
  // Waits for the syncing group, then replaces its destinations, syncs their folders and says
  // what became of each list.
  int PutSyncedInPlace();
  int Replace(Member& m);
  // The folders of `members` that could not be synced, each told with its reason.
  std::vector<std::string> SyncFolders(const std::vector<Member>& members);

  BatchDestinations* destinations_;
  std::size_t limit_;
  const FileCalls& calls_;
  std::vector<Member> members_;                // the group being filled
  std::vector<Member> syncing_;                // the group being made durable by syncers_
  std::atomic<std::size_t> nextWriteBack_{0};  // the next member of syncing_ to start writing back
  std::atomic<std::size_t> next_{0};           // the next member of syncing_ to wait for
  std::vector<std::thread> syncers_;
};

}  // namespace halvex
