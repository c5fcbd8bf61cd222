/*
 * Rewrites a copy of the channel list to the company standard. Ids 1 to 16 and 17 to 32 share the
 * same sixteen frequencies, and each channel receives and transmits on one frequency.
 */
#include "model/company_standard.hpp"

namespace ferrolink {

std::vector<Channel> CompanyStandard::applying(const std::vector<Channel>& channels) {
    std::vector<Channel> result = channels;
    for (Channel& channel : result) {
        if (channel.id < 1 || channel.id > 32)
            continue;
        // Ids 17 to 32 reuse slots 1 to 16. For example, id 20 gives slot 4, which is
        // frequenciesMHz[3], 467.8125 MHz.
        const std::int64_t slot = channel.id <= 16 ? channel.id : channel.id - 16;
        channel.rxMHz = frequenciesMHz[static_cast<std::size_t>(slot - 1)];
        channel.txMHz = channel.rxMHz;
        if (channel.mode == ChannelMode::analog) {
            channel.rxTone = standardTone;
            channel.txTone = standardTone;
        }
    }
    return result;
}

}  // namespace ferrolink
