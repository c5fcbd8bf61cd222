/*
 * Supplies the fixed wall-clock instant a virtual clock starts from by default.
 */
#include "sim/virtual_clock.hpp"

namespace ferrolink::sim {

WallTime VirtualClock::defaultStart() {
    using namespace std::chrono;
    return sys_days(year(2026) / December / 3) + hours(22) + minutes(5);
}

}  // namespace ferrolink::sim
