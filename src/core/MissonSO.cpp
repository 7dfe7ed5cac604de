/*
 * Registers the mission row as a data asset and binds its five fields by name for designer data.
 */
#include "core/MissonSO.h"

namespace snap {

SNAP_DATA_ASSET(MissonSO)

void MissonSO::reflect(Fields<MissonSO>& f) {
    f.add("Name", &MissonSO::Name)
        .add("CountNeed", &MissonSO::CountNeed)
        .add("SkipBool", &MissonSO::SkipBool)
        .add("Reword", &MissonSO::Reword)
        .add("ClaimWas", &MissonSO::ClaimWas, 0, 1);
}

}  // namespace snap
