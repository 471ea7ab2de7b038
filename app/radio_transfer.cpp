#include "app/radio_transfer.h"

#include "link/frm_clone.h"

namespace radiocps {

void CloneWindowTransfer::addListener(CloneListener* listener) {
    window_.engine().addListener(listener);
}

void CloneWindowTransfer::removeListener(CloneListener* listener) {
    window_.engine().removeListener(listener);
}

void CloneWindowTransfer::runModal(int direction, int stepData, int stepExit,
                                   const void* startedBy, MemoryImage& image) {
    CloneEngine& engine = window_.engine();
    engine.CloneDirection = direction;
    engine.stepData = std::int16_t(stepData);
    engine.stepExit = std::int16_t(stepExit);
    window_.runModal(startedBy, &image);
}

}  // namespace radiocps
