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
    if (sources_[i]) firstSource_.emplace(*sources_[i], i);
  }
}

std::optional<std::size_t> BatchDestinations::Find(const JobOf& jobs, const std::optional<FileIdentity>& id) {
  if (!id) return std::nullopt;
  const auto found = jobs.find(*id);
  return found == jobs.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

BatchVerdict BatchDestinations::Verdict(std::size_t i) const {
  const std::string& destination = jobs_[i].destination;
  if (const std::optional<std::size_t> earlier = Find(firstSource_, sources_[i]); earlier && *earlier < i)
    return {BatchVerdict::kAgain, "the same file as \"" + jobs_[*earlier].source + "\"; converted once"};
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
  if (const std::optional<std::size_t> other = Find(firstSource_, destinations_[i]))
    return {BatchVerdict::kRefused,
            "\"" + destination + "\" is the source \"" + jobs_[*other].source + "\"; not replaced"};
  return {};
}

std::string BatchDestinations::AlreadyWritten(std::size_t i) const {
  const std::string& destination = jobs_[i].destination;
  if (writtenBefore_.empty() && writtenAfter_.empty()) return {};  // nothing written yet: nothing to ask about
  const std::optional<std::size_t> before = Find(writtenBefore_, destinations_[i]);
  const std::optional<std::size_t> after = Find(writtenAfter_, IdentifyFile(destination));
  // The first written, as the batch wrote them in its order.
  const std::optional<std::size_t> job = before && after ? std::min(before, after) : before ? before : after;
  if (!job) return {};
  return "\"" + destination + "\" was already written from \"" + jobs_[*job].source + "\"; not replaced";
}

void BatchDestinations::Written(std::size_t i) {
  if (destinations_[i]) writtenBefore_.emplace(*destinations_[i], i);
  if (const std::optional<FileIdentity> now = IdentifyFile(jobs_[i].destination)) writtenAfter_.emplace(*now, i);
}

}  // namespace halvex
