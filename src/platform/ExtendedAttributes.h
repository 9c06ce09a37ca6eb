#pragma once

#include <string>

namespace Platform {

// Gives a file the extended attributes of another, its access list among them, as a file replaced in place would keep
// them. `from` names the earlier file: any path, such as /proc/self/fd/N of a descriptor opened with O_PATH, since
// reading the names needs no permission on the file itself. `to` is the new file's descriptor, whose mode must already
// be the earlier file's.
//
// An attribute that the system refuses is left out. Where that is the access list, the mode that stands in for it would
// give the owning group what the list's mask allowed the named users and groups; it is cut to what the list gave the
// owning group, so that nobody may do more than before. Where the new file could not be given the earlier file's group
// (`keptGroup` false), the list gives its owning group nothing, since that is now another group.
//
// An access list that the new file has and the earlier one had not, as a folder's default list gives it, is taken off,
// so that the mode alone says who may use it, as before. False when it stays: the new file would then give rights that
// the earlier one did not.
[[nodiscard]] bool CopyExtendedAttributes(const std::string& from, int to, bool keptGroup);

} // namespace Platform
