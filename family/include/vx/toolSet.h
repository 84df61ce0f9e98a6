// The hand-off that puts the tools of the family's plug-ins started in one run of the host into one
// tool group: the first records its first tool's number in the host's preferences, the later ones
// join that tool's group, and every post-start-up clears the record again.
#pragma once

namespace vx::toolSet {

// The recorded tool number; -2 (no base tool: the host makes a new group) when none is recorded.
long getBaseTool();
void setBaseTool(long toolNumber);
void clearBaseTool();

// The same under the names of the family's older file-based hand-off.
short readToolFile();
void writeToolFile(short toolNumber);
void clearToolFile();
void deleteToolFile();

}  // namespace vx::toolSet
