/*
 * Tries a cut of the current picture at each selectable row count, recording its piece count or
 * marking the size not offered when the cutter refuses it.
 */
#include "engine/SizeChoices.h"

#include "engine/Cutting.h"
#include "platform/forms/PlatformError.h"

std::vector<SizeChoice> SizeChoices(int picWidth, int picHeight) {
    std::vector<SizeChoice> choices;
    for (int rows = kFewestChosenRows; rows <= kGridSide; ++rows) {
        SizeChoice choice{rows, 0, true};
        if (picWidth > 0 && picHeight > 0) {
            try {
                // The level matters only when no size is chosen.
                const CutPlan plan = PlanCut(0, rows, picWidth, picHeight);
                // Counted from the plan's own rows and columns, not from the requested rows.
                choice.Pieces = plan.Rows * plan.Cols;
            } catch (const platform::PlatformError&) {
                // A refused size is still listed, with Pieces left at 0.
                choice.Offered = false;
            }
        }
        choices.push_back(choice);
    }
    return choices;
}
