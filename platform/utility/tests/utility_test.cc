// The utility modules' helpers, one table of edge cases each: splitting, prefixes, lower case,
// the 32-bit unsigned type's coding, sleeping through signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>

#include <string>
#include <vector>

#include "Misc_Helpers.hh"
#include "Native_Functions.hh"
#include "Vantrel_Types.hh"
#include "testkit/Runtime.hh"

using testkit::dynamic_error;

namespace {

using testkit::text;

// Turns the runtime's list into plain strings, so that EXPECT_EQ can compare it with a table row
// in one step. An empty list gives an empty vector.
std::vector<std::string> pieces(const Misc_Helpers::ro_charstring& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.lengthof(); i++) v.push_back(text(l[i]));
  return v;
}

// The length goes in with the data, so zero bytes survive: "x\0y\0z" stays five characters, where
// a C string would end after the "x". An empty string gives a bound, empty charstring, which
// differs from the unbound CHARSTRING().
CHARSTRING cs(const std::string& s) { return CHARSTRING((int)s.size(), s.data()); }

TEST(Utility, Split) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text, sep;
    V want;
  } cases[] = {
      {"a\nb\nc", "\n", {"a", "b", "c"}},
      {"", "\n", {}},
      {"\n", "\n", {}},
      {"\n\n\n", "\n", {}},
      {"\na\n\nb\n", "\n", {"a", "b"}},                   // blank lines of a page give no piece
      {"s6a_rx_ulr  12", " ", {"s6a_rx_ulr", "12"}},      // a doubled blank gives no piece
      {"no separator here", ",", {"no separator here"}},
      {"a--b----c--", "--", {"a", "b", "c"}},             // a separator of several characters
      {"a-b", "--", {"a-b"}},                             // a partial separator is text
      {"ab", "abc", {"ab"}},                              // a separator longer than the text
      {std::string("x\0y\0z", 5), std::string("\0", 1), {"x", "y", "z"}},
      {"a\r\nb", "\n", {"a\r", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("split '" + c.text + "' by '" + c.sep + "'");
    Misc_Helpers::ro_charstring got = Misc_Helpers::f_str_split(cs(c.text), cs(c.sep));
    EXPECT_TRUE(got.is_bound());
    EXPECT_EQ(got.size_of(), (int)c.want.size());
    EXPECT_EQ(pieces(got), c.want);
    // The same pieces in place, of the text inside a longer one.
    const std::string outer = "\x01" + c.text + "\x01";
    // A piece is a pointer and a length without a terminator, so a read past either end would meet
    // a \x01. For "a\nb\nc" the outer text has 7 characters and the piece covers the 5 from index
    // 1.
    Misc_Helpers::Pieces in_place(Misc_Helpers::Piece{outer.data() + 1, (int)c.text.size()}, cs(c.sep));
    // Counting must not use up the pieces: the loop below still expects the full list. The page
    // parser depends on this too, as it sizes its result from count() before it calls next().
    EXPECT_EQ(in_place.count(), (int)c.want.size());
    std::vector<std::string> seen;
    for (Misc_Helpers::Piece p; in_place.next(p);) seen.emplace_back(p.data, (size_t)p.length);
    EXPECT_EQ(seen, c.want);
  }
  // An empty separator is an error, while an empty text is a valid input that gives no pieces.
  EXPECT_EQ(dynamic_error([] { Misc_Helpers::f_str_split(cs("a"), cs("")); }), "f_str_split: the separator is empty.");
  EXPECT_EQ(dynamic_error([] { Misc_Helpers::f_str_split(CHARSTRING(), cs(",")); }),
            "Casting an unbound charstring value to const char*.");
}

TEST(Utility, StartsWith) {
  struct Case {
    std::string text, prefix;
    bool want;
  } cases[] = {
      {"# HELP s6a_rx_ulr x", "# HELP ", true}, {"# TYPE", "# TYPE ", false}, {"abc", "", true},
      {"", "", true},  {"", "a", false},  {"abc", "abc", true},  {"abc", "abcd", false},
      {"Abc", "abc", false},  // case counts
      {std::string("a\0b", 3), std::string("a\0c", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' starts with '" + c.prefix + "'");
    EXPECT_EQ((bool)Misc_Helpers::f_str_startswith(cs(c.text), cs(c.prefix)), c.want);
    // The length leaves out the added "#", so the answer must be the same as for the whole
    // charstring above.
    const std::string outer = c.text + "#";  // a piece ends before the text does
    EXPECT_EQ(Misc_Helpers::starts_with(Misc_Helpers::Piece{outer.data(), (int)c.text.size()}, cs(c.prefix)), c.want);
  }
}

TEST(Utility, ToLower) {
  // The characters around the ranges test the limits: '@' (0x40) and '[' (0x5B) enclose A to Z,
  // '`' (0x60) and '{' (0x7B) enclose a to z. The row with a zero byte must keep its length of 3.
  struct Case {
    std::string text, want;
  } cases[] = {
      {"Content-Type", "content-type"}, {"CONTENT-LENGTH", "content-length"}, {"host", "host"}, {"", ""},
      {"A-Z@[`{09", "a-z@[`{09"},  // only the letters move
      {std::string("X\0Y", 3), std::string("x\0y", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text(Native_Functions::f_str_tolower(cs(c.text))), c.want);
  }
}

// Two upper-case digits per octet, high half first: 0x1F gives d[1] and d[15], "1F". The unsigned
// cast keeps octets from 0x80 up from becoming negative indexes.
std::string hex(const OCTETSTRING& o) {
  static const char d[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < o.lengthof(); i++) s += {d[((const unsigned char*)o)[i] >> 4], d[((const unsigned char*)o)[i] & 15]};
  return s;
}

TEST(Utility, Uint32Coding) {
  struct Case {
    const char* value;
    // The empty string can serve as the mark of a refusal because an accepted value gives four
    // octets, eight digits.
    std::string octets;  // empty: the coder refuses the value
  } cases[] = {
      {"0", "00000000"},
      {"1", "01000000"},
      {"16909060", "04030201"},  // 0x01020304, least significant octet first
      {"4294967295", "FFFFFFFF"},
#ifndef __SANITIZE_ADDRESS__  // the runtime leaks the big number of an encoding it refuses
      {"4294967296", ""},
#endif
      {"-1", ""},
  };
  EXPECT_STREQ(Vantrel_Types::uint32_t_descr_.name, "@Vantrel_Types.uint32_t");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The values are texts read by str2int because 4294967295 and 4294967296 do not fit a 32-bit
    // int; the runtime's integer holds them as big numbers.
    const Vantrel_Types::uint32_t v(str2int(c.value));
    TTCN_Buffer buf;
    const std::string err = dynamic_error([&] { v.encode(Vantrel_Types::uint32_t_descr_, buf, TTCN_EncDec::CT_RAW, 0); });
    // For a refusal any error will do, its text is not fixed here. There is then no encoding to
    // read back.
    if (c.octets.empty()) {
      EXPECT_NE(err, "<no error>");
      continue;
    }
    EXPECT_EQ(err, "<no error>");
    OCTETSTRING o;
    buf.get_string(o);
    EXPECT_EQ(hex(o), c.octets);
    // The way back: 04 03 02 01 must give 4 + 3*256 + 2*65536 + 1*16777216 = 16909060.
    Vantrel_Types::uint32_t back;
    TTCN_Buffer in(o);
    back.decode(Vantrel_Types::uint32_t_descr_, in, TTCN_EncDec::CT_RAW, 0);
    EXPECT_TRUE(back == v);
  }
}

// A handler may write this type while the test is interrupted at any point. SIGALRM is blocked
// while its handler runs, so the read and write of one count are not split by the next signal.
volatile sig_atomic_t alarms = 0;
void on_alarm(int) { alarms = alarms + 1; }

// The monotonic clock does not jump when the wall clock is set, so a difference of two readings is
// a true duration.
double now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

TEST(Utility, Sleep) {
  struct Case {
    double seconds;
    std::string error;
  } cases[] = {
      {0.0, "<no error>"},
      {0.05, "<no error>"},
      {-0.5, "f_sleep: invalid duration -0.5 s."},
      {1.0 / 0.0, "f_sleep: invalid duration inf s."},
      {1e13, "f_sleep: invalid duration 1e+13 s."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const double t0 = now();
    EXPECT_EQ(dynamic_error([&] { Vantrel_Types::f_sleep(FLOAT(c.seconds)); }), c.error);
    if (c.error == "<no error>") {
      // Just a lower limit, since a busy machine may wake the process late.
      EXPECT_GE(now() - t0, c.seconds);
    }
  }
  EXPECT_EQ(dynamic_error([] { Vantrel_Types::f_sleep(FLOAT()); }), "Using the value of an unbound float variable.");

  // Signals every 20 ms (without restart) do not cut the sleep short.
  struct sigaction sa = {}, old = {};
  // With sa_flags left zero there is no SA_RESTART. The handler has to be in place before the
  // timer starts, because the default action of SIGALRM ends the process.
  sa.sa_handler = on_alarm;
  sigaction(SIGALRM, &sa, &old);
  // Interval first, then the delay to the first signal, both 20000 microseconds. An all-zero value
  // disarms the timer.
  struct itimerval every = {{0, 20000}, {0, 20000}}, off = {};
  setitimer(ITIMER_REAL, &every, NULL);
  const double t0 = now();
  Vantrel_Types::f_sleep(FLOAT(0.25));
  const double slept = now() - t0;
  // The timer stops before the old handler returns; in the other order a late SIGALRM could end
  // the test program.
  setitimer(ITIMER_REAL, &off, NULL);
  sigaction(SIGALRM, &old, NULL);
  // 0.25 s holds about twelve ticks of 20 ms; 5 leaves room for ticks that merge while one is
  // pending. A sleep cut by the first signal would last about 0.02 s, and one that began its full
  // time again after each signal would not end while the timer runs.
  EXPECT_GE(alarms, 5);
  EXPECT_GE(slept, 0.25);
  EXPECT_LT(slept, 1.0);
}

TEST(Utility, Registered) {
  // EXPECT and the streamed name let one run report every absent module.
  for (const char* m : {"Native_Functions", "Misc_Helpers", "Vantrel_Types", "Socket_API_Definitions"})
    EXPECT_NE(Module_List::lookup_module(m), nullptr) << m;
  EXPECT_NE(Misc_Helpers::module_object.get_function_address_by_name("f_str_split"), nullptr);
  EXPECT_NE(Vantrel_Types::module_object.get_function_address_by_name("f_sleep"), nullptr);
  EXPECT_NE(Native_Functions::module_object.get_function_address_by_name("f_str_tolower"), nullptr);
}

}  // namespace
