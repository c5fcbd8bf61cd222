#include "support/simulated_link.hpp"

namespace ferrolink::test_support {

SimulatedLink::SimulatedLink(RadioModel model, sim::SampleImageOptions image,
                             sim::WireTiming timing)
    : cable(sim::SimulatedRadio(model, sim::makeSampleImage(image)), timing),
      context(cable.context(backups.path())) {}

}  // namespace ferrolink::test_support
