// Module Vantrel_Types: registration, the descriptors of uint32_t, sleeping.
#include "Vantrel_Types.hh"

#include <time.h>

#include <cmath>

#include "Utility_Module.hh"

namespace Vantrel_Types {

// Provides the type descriptors for a 32-bit unsigned integer and a sleep that blocks the calling
// component until a fixed point in time. The pre-initialisation hook registers the sleep function.
static void pre_init_module();

UTILITY_MODULE("Vantrel_Types", pre_init_module)

const TTCN_RAWdescriptor_t uint32_t_raw_ = {32,        SG_NO,     ORDER_LSB,        ORDER_LSB, ORDER_LSB, ORDER_LSB,
                                            EXT_BIT_NO, ORDER_LSB, ORDER_LSB,        TOP_BIT_INHERITED,
                                            0,         0,         0,                1,         0,         NULL,
                                            -1,        CharCoding::UNKNOWN,         NULL,      false};
const TTCN_Typedescriptor_t uint32_t_descr_ = {"@Vantrel_Types.uint32_t", &INTEGER_ber_, &uint32_t_raw_,
                                               &INTEGER_text_,            NULL,          &INTEGER_json_,
                                               &INTEGER_oer_,             NULL,          TTCN_Typedescriptor_t::DONTCARE};

void f_sleep(const FLOAT& seconds) {
  typekit::FunctionLocation here("Vantrel_Types", "f_sleep", 20);
  const double s = (double)seconds;
  // Must precede the conversion to time_t below, which is undefined for NaN, infinity or values
  // out of range.
  if (!std::isfinite(s) || s < 0.0 || s > 1e12) TTCN_error("f_sleep: invalid duration %g s.", s);
  // Until a deadline on the monotonic clock: an interrupted sleep goes on for the rest.
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const time_t whole = (time_t)s;
  deadline.tv_sec += whole;
  deadline.tv_nsec += (long)((s - (double)whole) * 1e9);
  // Keeps the nanoseconds below one second: 1.75 s added to a clock at 10.5 s gives 11 s and
  // 1250000000 ns, carried to 12 s and 250000000 ns.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec++;
    deadline.tv_nsec -= 1000000000L;
  }
  // The call returns its error instead of setting errno.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, NULL) == EINTR) {
  }
}

static void pre_init_module() { module_object.add_function("f_sleep", (genericfunc_t)&f_sleep, NULL); }

}  // namespace Vantrel_Types
