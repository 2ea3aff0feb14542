// The self-check's steps, one function per group, run in this order on one
// scenario; each step prints its line through SelfTest::check.
#pragma once

class Scenario;

namespace Checks {

void capture(Scenario& s);
void pasteModes(Scenario& s);
void tidying(Scenario& s);
void search(Scenario& s);
void pinboards(Scenario& s);
void retention(Scenario& s);
void storage(Scenario& s);
void sequentialPaste(Scenario& s);
void robustness(Scenario& s);
void shortcuts(Scenario& s);
void panel(Scenario& s);
void icons(Scenario& s);

}  // namespace Checks
