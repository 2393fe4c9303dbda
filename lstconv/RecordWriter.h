// The writing half of a list's conversion, on a thread of its own: records read on the calling
// thread are handed over in batches and written as version 5 lines to a temporary file, which the
// caller then takes to put in place. Reading and writing a long list then share the machine's
// cores; a list of one batch is written by the calling thread, with no thread to start.
#pragma once
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ConversionRun.h"
#include "FileIo.h"
#include "Handoff.h"

namespace halvex {

// Records that one list's writer leaves for the next list's to fill again: a batch of many short
// lists then makes its records, and the memory of their texts, once. Every field of a record is
// set for each line, so what a record held before is never written.
struct SpareRecords {
  std::vector<TBackUp5> records;
};

class RecordWriter {
 public:
  static constexpr std::size_t kDefaultBatchLines = 512;

  // Writes into `file`, whose destination messages name `destination`. The writing thread starts
  // when a second batch begins (NextRecord throws ConvertError naming the destination when it
  // cannot start). `run` formats the records and must outlive the writer.
  // The first batch fills the records of `spare`, if given, and leaves them there again.
  RecordWriter(const ConversionRun& run, AtomicFileWriter file, const std::string& destination,
               std::size_t batchLines = kDefaultBatchLines, SpareRecords* spare = nullptr);
  // Without TakeFile: stops the thread and removes the temporary file; the destination is untouched.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // The record to fill for the next line, which is then written in its turn; nullptr once
  // writing has failed, when the caller stops and Finish throws the failure.
  TBackUp5* NextRecord();
  // Writes what is left and waits for the thread; throws the writing thread's failure, if any.
  void Finish();
  // After Finish: the written temporary file, for the caller to commit when it chooses.
  AtomicFileWriter TakeFile() { return std::move(file_); }

 private:
  struct Batch {
    std::vector<TBackUp5> records;  // up to batchLines_, made as they are first needed
    std::size_t count = 0;
  };

  void WriteRecords(Batch& batch, std::string& pending, std::size_t& lineIndex);
  void LeaveSpare();
  void WriteBatches();
  void StartThread();
  void StopThread();

  const ConversionRun& run_;
  AtomicFileWriter file_;
  const std::string destination_;
  const std::size_t batchLines_;
  SpareRecords* spare_;
  Handoff<Batch> full_;   // filled batches, to the writing thread
  Handoff<Batch> empty_;  // written batches, back to be filled again
  std::optional<Batch> current_;
  std::atomic<bool> abandoned_{false};
  std::exception_ptr failure_;  // set by the writing thread before it ends
  std::thread thread_;
};

}  // namespace halvex
