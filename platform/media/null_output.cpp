/*
 * A PcmOutput that accepts every call and discards samples at once, so callers without a sound
 * device take the same path and never see a failure.
 */
#include "platform/media/pcm_output.h"

namespace platform::media {
namespace {

class NullOutput final : public PcmOutput {
public:
    bool start(int) override { return true; }
    bool write(std::span<const std::int16_t>) override { return true; }
    void finish() override {}
    void cancel() override {}
};

}  // namespace

std::unique_ptr<PcmOutput> make_null_output() { return std::make_unique<NullOutput>(); }

}  // namespace platform::media
