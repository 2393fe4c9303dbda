// The writing thread and the two hand-offs that feed it batches and give them back.
#include "RecordWriter.h"

#include <new>
#include <system_error>
#include <utility>

#include "ConvertError.h"
#include "InterruptionsHeld.h"

namespace halvex {
namespace {

// Batches in circulation: one being filled, one being written, and spares so that neither side
// waits for the other on a short stall.
constexpr std::size_t kBatchCount = 4;
// Version 5 lines are gathered and written a megabyte at a time.
constexpr std::size_t kFlushSize = 1 << 20;

}  // namespace

RecordWriter::RecordWriter(const ConversionRun& run, AtomicFileWriter file, const std::string& destination,
                           std::size_t batchLines, SpareRecords* spare)
    : run_(run),
      file_(std::move(file)),
      destination_(destination),
      batchLines_(batchLines ? batchLines : 1),
      spare_(spare) {
  // Records are made as lines arrive and then reused: a short list, the common case in a batch of
  // many, costs only the records it fills, and with `spare` not even those.
  Batch first;
  if (spare_) {
    first.records = std::move(spare_->records);
    spare_->records.clear();
  }
  current_ = std::move(first);
  for (std::size_t i = 1; i < kBatchCount; ++i) empty_.Put(Batch{});
}

RecordWriter::~RecordWriter() {
  abandoned_ = true;
  StopThread();
  LeaveSpare();
}

void RecordWriter::LeaveSpare() {
  // Only the calling thread's batch: the others are the writing thread's, or gone with it.
  if (spare_ && current_ && current_->records.size() > spare_->records.size())
    spare_->records = std::move(current_->records);
}

void RecordWriter::StartThread() {
  try {
    // Signals stay the calling thread's, which holds them while it puts lists in place.
    const InterruptionsHeld held;
    thread_ = std::thread([this] { WriteBatches(); });
  } catch (const std::system_error& e) {
    // Out of threads or memory: this file fails, and the temporary file goes with file_.
    throw ConvertError(ConvertErrorKind::kCreate,
                       "cannot start writing \"" + destination_ + "\". " + e.code().message());
  }
}

void RecordWriter::StopThread() {
  if (!thread_.joinable()) return;
  full_.Close();
  thread_.join();
}

TBackUp5* RecordWriter::NextRecord() {
  if (current_ && current_->count == batchLines_) {
    // The thread starts with the second batch: a list of one batch, most lists in a batch of many,
    // is written by the calling thread in Finish, without a thread's start and hand-offs.
    if (!thread_.joinable()) StartThread();
    full_.Put(std::move(*current_));
    current_.reset();
  }
  if (!current_) {
    current_ = empty_.Take();
    if (!current_) return nullptr;  // the writing thread has failed
  }
  if (current_->count == current_->records.size()) current_->records.emplace_back();
  return &current_->records[current_->count++];
}

void RecordWriter::Finish() {
  if (!thread_.joinable()) {
    std::size_t lineIndex = 0;
    try {
      std::string pending;
      if (current_) WriteRecords(*current_, pending, lineIndex);
      file_.Write(pending);
    } catch (const std::bad_alloc&) {
      throw ConvertError("out of memory", lineIndex);
    }
    LeaveSpare();
    current_.reset();
    return;
  }
  if (current_ && current_->count > 0) full_.Put(std::move(*current_));
  current_.reset();
  StopThread();
  if (failure_) std::rethrow_exception(failure_);
}

void RecordWriter::WriteRecords(Batch& batch, std::string& pending, std::size_t& lineIndex) {
  for (std::size_t i = 0; i < batch.count; ++i) {
    try {
      run_.AppendRecord(batch.records[i], pending);
    } catch (const ConvertError& e) {
      // No new Id could be made: the failure is the line's, as any other of its conversion.
      throw ConvertError(e.what(), lineIndex);
    }
    pending += "\r\n";
    ++lineIndex;
    if (pending.size() >= kFlushSize) {
      file_.Write(pending);
      pending.clear();
    }
  }
  batch.count = 0;
}

void RecordWriter::WriteBatches() {
  std::size_t lineIndex = 0;  // of the record being written
  try {
    std::string pending;  // grows to a little over kFlushSize on a long list, and no further
    while (std::optional<Batch> batch = full_.Take()) {
      if (abandoned_) return;
      WriteRecords(*batch, pending, lineIndex);
      empty_.Put(std::move(*batch));
    }
    file_.Write(pending);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory left: the file fails with its line, and the batch goes on.
    failure_ = std::make_exception_ptr(ConvertError("out of memory", lineIndex));
    empty_.Close();
  } catch (...) {
    failure_ = std::current_exception();
    empty_.Close();  // the reading side gets no more batches and stops
  }
}

}  // namespace halvex
