// Console control events: which end each one is, and that the key wait is
// woken for it.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/backend.h"
#include "platform/windows/control_events.h"

namespace {

TEST(ControlEvents, EachEventEndsTheSessionAsItsKind) {
  struct Case {
    DWORD event;
    int code;
  };
  for (const Case& c : {Case{CTRL_CLOSE_EVENT, session_end::kHangUp},
                        Case{CTRL_LOGOFF_EVENT, session_end::kTerminate},
                        Case{CTRL_SHUTDOWN_EVENT, session_end::kTerminate},
                        Case{CTRL_BREAK_EVENT, session_end::kInterrupt}}) {
    ASSERT_TRUE(control_events::Install());
    EXPECT_EQ(WaitForSingleObject(control_events::EndingEvent(), 0), WAIT_TIMEOUT);
    EXPECT_TRUE(control_events::Handle(c.event, false));
    EXPECT_EQ(control_events::EndingCode(), c.code) << "event " << c.event;
    EXPECT_EQ(WaitForSingleObject(control_events::EndingEvent(), 0), WAIT_OBJECT_0);
    // A second event does not change what ended the session.
    control_events::Handle(CTRL_BREAK_EVENT, false);
    EXPECT_EQ(control_events::EndingCode(), c.code);
    control_events::Uninstall();
  }
}

TEST(ControlEvents, CtrlCEndsNothing) {
  ASSERT_TRUE(control_events::Install());
  EXPECT_TRUE(control_events::Handle(CTRL_C_EVENT, false));
  EXPECT_EQ(control_events::EndingCode(), 0);
  EXPECT_EQ(WaitForSingleObject(control_events::EndingEvent(), 0), WAIT_TIMEOUT);
  control_events::Uninstall();
}

}  // namespace
