/*
 * Keeps the base tool's number as an integer in the host's preferences under one prefix and key;
 * the tool-file calls only forward to these reads and writes, with no file of their own.
 */
#include "vx/toolSet.h"

#include <cstdint>

#include "hdi/core/AiPreferences.h"
#include "hdi/core/Illustrator.h"

namespace vx::toolSet {

namespace {

constexpr long kNoBaseTool = -2;
constexpr const char* kPrefix = "Vx";
constexpr const char* kName = "baseT";

hdi::core::ai::Preferences* hostPreferences() { return hdi::core::Illustrator::instance()->preferences(); }

}  // namespace

long getBaseTool() {
    std::int32_t number = kNoBaseTool;
    hostPreferences()->getIntPref(kPrefix, kName, number);
    // A stored 0, which clearBaseTool writes, reads as kNoBaseTool, so a cleared setting and the
    // starting value give the same answer.
    return number == 0 ? kNoBaseTool : number;
}

void setBaseTool(long toolNumber) {
    hostPreferences()->setIntPref(kPrefix, kName, static_cast<std::int32_t>(toolNumber));
}

void clearBaseTool() { setBaseTool(0); }

short readToolFile() { return static_cast<short>(getBaseTool()); }

void writeToolFile(short toolNumber) { setBaseTool(toolNumber); }

void clearToolFile() { clearBaseTool(); }

void deleteToolFile() {}

}  // namespace vx::toolSet
