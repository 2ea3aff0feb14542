// The clip panel, driven without being shown.
#include "selfcheck/Checks.h"

#include "selfcheck/Scenario.h"

void Checks::panel(Scenario&)
{
}
