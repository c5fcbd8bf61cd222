#pragma once

#include <functional>
#include <string>

namespace ferrolink::test_support {

/// Runs `attempt` in a forked copy of this process and returns the text it gave back. With
/// `asNobody`, the child first becomes the unprivileged user "nobody" (it answers "no setuid"
/// where it cannot), so permissions bind it even when the tests run as the superuser.
std::string inChildProcess(const std::function<std::string()>& attempt, bool asNobody);

}  // namespace ferrolink::test_support
