// The same-file checks: identities where the files exist, resolved paths where they do not yet.
#include "SameFileChecks.h"

#include <algorithm>

#include "LstconvPlatform.h"

namespace halvex {

const char* OutputWritingInto(const std::string& source, const std::optional<FileIdentity>& standardOutput,
                              const std::optional<FileIdentity>& reportStream) {
  if (!standardOutput && !reportStream) return nullptr;  // both go to a terminal, a pipe or a device
  const std::optional<FileIdentity> identity = IdentifyFile(source);
  if (!identity) return nullptr;
  return *identity == standardOutput ? "standard output"
         : *identity == reportStream ? "standard error, where --report - writes"
                                     : nullptr;
}

std::optional<std::string> ListNamedByReport(const std::string& report, const std::vector<Job>& jobs) {
  const std::optional<FileIdentity> reportIdentity = IdentifyFile(report);
  const std::string reportKey = SameFileKey(ResolvedPath(report));
  for (const Job& job : jobs)
    for (const std::string& list : {job.source, job.destination}) {
      const std::optional<FileIdentity> identity = IdentifyFile(list);
      // Both exist: the same file through any link. Else compare the paths as they resolve.
      if (reportIdentity && identity ? *reportIdentity == *identity : reportKey == SameFileKey(ResolvedPath(list)))
        return list;
    }
  return std::nullopt;
}

BatchDestinations::BatchDestinations(const std::vector<Job>& jobs)
    : jobs_(jobs), sources_(jobs.size()), destinations_(jobs.size()) {
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    sources_[i] = IdentifyFile(jobs[i].source);
    destinations_[i] = IdentifyFile(jobs[i].destination);
  }
}

BatchVerdict BatchDestinations::Verdict(std::size_t i) const {
  const std::string& destination = jobs_[i].destination;
  if (sources_[i])
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (sources_[earlier] == sources_[i])
        return {BatchVerdict::kAgain, "the same file as \"" + jobs_[earlier].source + "\"; converted once"};
  // A link in the folder of results points somewhere the user did not name: written through, it
  // would replace whatever it points to, another result among them.
  if (IsSymbolicLink(destination))
    return {BatchVerdict::kRefused, "\"" + destination + "\" is a symbolic link; not written through"};
  if (std::string refusal = AlreadyWritten(i); !refusal.empty()) return {BatchVerdict::kRefused, std::move(refusal)};
  if (!destinations_[i]) return {};
  // --out-dir puts copies elsewhere; a list that is its own destination (run in its own folder,
  // say) was most likely not meant to change.
  if (destinations_[i] == sources_[i])
    return {BatchVerdict::kRefused,
            "\"" + destination +
                "\" is this list itself; not converted (to convert a list in place, give it as both SOURCE and DEST)"};
  const auto other = std::find(sources_.begin(), sources_.end(), destinations_[i]);
  if (other != sources_.end())
    return {BatchVerdict::kRefused,
            "\"" + destination + "\" is the source \"" + jobs_[other - sources_.begin()].source + "\"; not replaced"};
  return {};
}

std::string BatchDestinations::AlreadyWritten(std::size_t i) const {
  const std::string& destination = jobs_[i].destination;
  const std::optional<FileIdentity> now = IdentifyFile(destination);
  for (const WrittenFile& file : written_)
    if ((destinations_[i] && destinations_[i] == file.before) || (now && now == file.after))
      return "\"" + destination + "\" was already written from \"" + jobs_[file.job].source + "\"; not replaced";
  return {};
}

void BatchDestinations::Written(std::size_t i) {
  written_.push_back({i, destinations_[i], IdentifyFile(jobs_[i].destination)});
}

}  // namespace halvex
