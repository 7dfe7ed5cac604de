// Stand-in for the level finish that the finish issue builds: the boss defeat calls
// FinishStandIn::_FinishGO() where it must call FinishSC::instance->_FinishGO(). Replace the
// call in Boss_SC::callFinish() and delete this file once FinishSC exists.
#pragma once

namespace snap {

struct FinishStandIn {
    static int calls;  // how many finishes were asked for (tests read it)
    static void _FinishGO();
};

}  // namespace snap
