// Tool callbacks: the drag road is built on branch drag-player.
#include "panel/Plugin.h"

namespace panel {

void Plugin::__toolSelectedCB() {}
void Plugin::__toolMouseMoveCB() {}
void Plugin::__toolMouseDownCB() {}
void Plugin::__toolDragCB() {}
void Plugin::__toolMouseUpCB() {}
void Plugin::__increaseDiamCB() {}
void Plugin::__decreaseDiamCB() {}
void Plugin::__annoDrawCB() {}
void Plugin::__key4downCB() {}
void Plugin::__key5downCB() {}
void Plugin::__key6downCB() {}
void Plugin::__key8downCB() {}
void Plugin::__keyLeftCB() {}
void Plugin::__keyRightCB() {}
void Plugin::__keyUpCB() {}
void Plugin::__keyDownCB() {}
void Plugin::AdjustCursor() {}
void Plugin::goTPTool() {}
void Plugin::__pnlAddKeypressMonitors() {}
void Plugin::__pnlRemoveKeypressMonitors() {}
void Plugin::__toolDrawInputCB() {}

}  // namespace panel
