// The same-file checks: identities where the files exist, resolved paths where they do not yet.
#include "SameFileChecks.h"

#include <algorithm>

#include "LstconvPlatform.h"

namespace halvex {

const char* OutputWritingInto(const std::string& source, const std::optional<FileIdentity>& standardOutput,
                              const std::optional<FileIdentity>& reportStream) {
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

std::string BatchDestinations::Refusal(std::size_t i) const {
  const std::string& destination = jobs_[i].destination;
  // Two sources of the same name would land on one destination: the second must not replace
  // what the first has just written.
  if (written_.count(SameFileKey(destination)))
    return "\"" + destination + "\" was already written from another file; not replaced";
  if (!destinations_[i]) return {};
  // --out-dir puts copies elsewhere; a list that is its own destination (run in its own folder,
  // say) was most likely not meant to change.
  if (destinations_[i] == sources_[i])
    return "\"" + destination +
           "\" is this list itself; not converted (to convert a list in place, give it as both SOURCE and DEST)";
  const auto other = std::find(sources_.begin(), sources_.end(), destinations_[i]);
  if (other != sources_.end())
    return "\"" + destination + "\" is the source \"" + jobs_[other - sources_.begin()].source + "\"; not replaced";
  return {};
}

void BatchDestinations::Written(std::size_t i) { written_.insert(SameFileKey(jobs_[i].destination)); }

}  // namespace halvex
