// Test module Socket_Tests: module object, ports, hooks and the script runner of the cases.
#include <regex>
#include <sstream>

#include <TTCN3.hh>

#include "Sock_PT.hh"
#include "Socket_Tests.hh"
#include "testkit/Testcase.hh"
#include "typekit/MessagePort.hh"
#include "typekit/Start.hh"

namespace Socket_Tests {

using Ctl_PT = typekit::MessagePort<typekit::In<CHARSTRING>, typekit::Out<CHARSTRING>, typekit::PortMode::Internal>;

static const unsigned char module_checksum[] = {0x53, 0x6f, 0x63, 0x6b, 0x65, 0x74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static boolean set_module_param(Module_Param& param);
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

// The hooks declared above are handed to the runtime here: they register the cases, take the
// module parameter, set up the ports of a component and start its function.
TTCN_Module module_object("Socket_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, set_module_param, NULL, NULL,
                          init_comp_type, NULL, start_ptc_function, NULL);

// Each component runs in a process of its own, so the MTC and the parallel component have separate
// copies of P and C.
static Sock_PT P("P");
static Ctl_PT C("C");
static CHARSTRING mp_certs("");

// Seconds allowed for each expect or hear, not for a whole script.
static const double step_timeout = 5.0;

// ---- scripts

namespace {

// State of one script run. Names bound by let or by a capture stay bound until the script ends,
// and the line number and text serve the failure messages.
struct Script {
  std::string case_name;
  COMPONENT partner;
  std::map<std::string, std::string> vars;
  int line_no = 0;
  std::string line;

  std::string where() const { return case_name + " line " + std::to_string(line_no) + " '" + line + "'"; }

  // Returns false in every case, so a step can set the verdict and leave with one return.
  bool fail(const std::string& why) {
    TTCN_Runtime::setverdict(FAIL, (where() + ": " + why).c_str());
    return false;
  }

  // {NAME} replaced by its value.
  bool substitute(const std::string& text, std::string& out) {
    // A '{' without a closing '}' is copied as it stands. Inserted values are not scanned again,
    // so braces inside a value stay literal.
    out.clear();
    for (size_t i = 0; i < text.size(); i++) {
      size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
      if (close == std::string::npos) {
        out += text[i];
        continue;
      }
      std::string name = text.substr(i + 1, close - i - 1);
      auto it = vars.find(name);
      if (it == vars.end()) return fail("{" + name + "} has no value");
      out += it->second;
      i = close;
    }
    return true;
  }

  static std::string escaped(const std::string& text) {
    // Characters with a meaning in a regular expression get a backslash, so the dot in "1.1"
    // matches only a dot.
    static const std::string special = ".^$|()[]{}*+?\\/";
    std::string out;
    for (char c : text) {
      if (special.find(c) != std::string::npos) out += '\\';
      out += c;
    }
    return out;
  }

  // Whole-text match; unbound {NAME} capture a word and bind.
  bool matches(const std::string& pattern, const std::string& got) {
    // The pattern becomes a regular expression: "opened {ID}" turns into "opened (\S+)", and
    // "opened 4" then binds ID to 4. From then on {ID} matches only 4. Nothing is bound when the
    // match fails.
    std::string rx;
    std::vector<std::string> captures;
    for (size_t i = 0; i < pattern.size(); i++) {
      size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
      if (close == std::string::npos) {
        rx += escaped(std::string(1, pattern[i]));
        continue;
      }
      std::string name = pattern.substr(i + 1, close - i - 1);
      i = close;
      if (name == "*") {
        // In this regular expression syntax a dot does not match a line break, so {*} stays within
        // one line.
        rx += ".*";
      } else if (vars.count(name)) {
        rx += escaped(vars[name]);
      } else {
        rx += "(\\S+)";
        captures.push_back(name);
      }
    }
    std::smatch m;
    if (!std::regex_match(got, m, std::regex(rx))) return false;
    for (size_t k = 0; k < captures.size(); k++) vars[captures[k]] = m[k + 1];
    return true;
  }

  template <class Port>
  bool next_message(Port& port, std::string& got) {
    CHARSTRING msg;
    // Kept in a local variable so that the pointer passed to alt stays valid during the wait.
    std::string what = where();
    if (testkit::alt({[&] {
                       // Takes the first message whatever its text; the comparison comes later. An
                       // unexpected report thus fails the step instead of being skipped over.
                       return port.receive(CHARSTRING_template(ANY_VALUE), &msg, any_compref, NULL, NULL, NULL);
                     }},
                     step_timeout, what.c_str()) != 0)
      return false;
    got.assign((const char*)msg, (size_t)msg.lengthof());
    return true;
  }

  bool run(const std::string& text) {
    std::istringstream in(text);
    while (std::getline(in, line)) {
      line_no++;
      size_t start = line.find_first_not_of(' ');
      if (start == std::string::npos || line[start] == '#') continue;
      line = line.substr(start);
      size_t space = line.find(' ');
      std::string op = line.substr(0, space);
      std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
      std::string value, got;
      if (op == "send" || op == "tell") {
        if (!substitute(arg, value)) return false;
        if (op == "send")
          P.send(CHARSTRING((int)value.size(), value.data()), COMPONENT(SYSTEM_COMPREF), NULL);
        else
          C.send(CHARSTRING((int)value.size(), value.data()), partner, NULL);
      } else if (op == "let") {
        // The value is everything after the first space, so it may hold spaces, and names bound
        // earlier are replaced in it before it is stored.
        size_t sp = arg.find(' ');
        if (sp == std::string::npos || !substitute(arg.substr(sp + 1), value)) return fail("let NAME VALUE");
        vars[arg.substr(0, sp)] = value;
      } else if (op == "expect" || op == "hear") {
        bool ok = op == "expect" ? next_message(P, got) : next_message(C, got);
        if (!ok) return false;
        // The pattern is passed on without substitution, because matches must see the unbound
        // names in order to capture them.
        if (!matches(arg, got)) return fail("got '" + got + "'");
      } else {
        return fail("unknown step");
      }
    }
    return true;
  }
};

// Maps P and drops what an earlier mapping left in its queue.
void map_P() {
  Map_Params params(0);
  TTCN_Runtime::map_port(self, "P", COMPONENT(SYSTEM_COMPREF), "P", params);
  P.clear_queue();
}

void unmap_P() {
  Map_Params params(0);
  TTCN_Runtime::unmap_port(self, "P", COMPONENT(SYSTEM_COMPREF), "P", params);
}

bool run_script(const std::string& case_name, const std::string& text, const COMPONENT& partner) {
  // A fresh object for each run: bindings pass neither from case to case nor between the two
  // components, which have to exchange values with tell and hear.
  Script s;
  s.case_name = case_name;
  s.partner = partner;
  s.vars["CERTS"] = std::string((const char*)mp_certs, (size_t)mp_certs.lengthof());
  return s.run(text);
}

}  // namespace

// Runs on the parallel component of a case.
static void f_script(const CHARSTRING& case_name, const CHARSTRING& text) {
  map_P();
  bool ok = run_script((const char*)case_name, std::string((const char*)text, (size_t)text.lengthof()),
                       COMPONENT(MTC_COMPREF));
  unmap_P();
  // A failed script leaves the verdict to the step that failed; the port is unmapped either way.
  if (ok) TTCN_Runtime::setverdict(PASS);
}

void run_cases(std::initializer_list<Case> cases) {
  // A failed case does not stop the ones after it, but it does prevent the final pass.
  bool all_ok = true;
  for (const Case& c : cases) {
    TTCN_Logger::log(TTCN_Logger::USER_UNQUALIFIED, "---- case %s", c.name.c_str());
    map_P();
    COMPONENT vc(NULL_COMPREF);
    if (!c.ptc.empty()) {
      // The component gets the name from the case, by which the configuration finds its port
      // parameters.
      vc = TTCN_Runtime::create_component("Socket_Tests", "Sock_CT", c.ptc.c_str(), NULL, FALSE);
      // The ports are connected before the function starts, since its script may use tell at once.
      TTCN_Runtime::connect_port(self, "C", vc, "C");
      typekit::start_function(vc, "Socket_Tests", "f_script", CHARSTRING(c.name.c_str()),
                              CHARSTRING((int)c.ptc_script.size(), c.ptc_script.data()));
    }
    bool ok = run_script(c.name, c.mtc, vc);
    if (!c.ptc.empty()) {
      verdicttype v = NONE;
      std::string what = c.name + ": component " + c.ptc + " done";
      // Waited for even when the MTC's script has failed, so that the component can finish before
      // the next case begins. It has 30 s, and any verdict other than pass, including none, fails
      // the case.
      if (testkit::alt({[&] { return TTCN_Runtime::component_done((component)vc, &v); }}, 30.0, what.c_str()) != 0)
        ok = false;
      else if (v != PASS)
        ok = false;
    }
    unmap_P();
    all_ok = all_ok && ok;
  }
  if (all_ok) TTCN_Runtime::setverdict(PASS);
}

verdicttype run_testcase(const char* name, boolean has_timer, double timer_value, const std::function<void()>& body) {
  return testkit::run_testcase("Socket_Tests", name, "MTC_CT", has_timer, timer_value, body);
}

static void pre_init_module() {
  // Each table is walked up to its entry with a null name, so a table without that entry would be
  // read past its end.
  for (const Testcase_Entry* table : {plain_testcases, tls_testcases, error_testcases})
    for (const Testcase_Entry* tc = table; tc->name != nullptr; tc++) module_object.add_testcase_nonpard(tc->name, tc->fn);
  // The name must be the one that run_cases passes to start_function and start_ptc_function
  // compares with.
  module_object.add_function("f_script", (genericfunc_t)&f_script, NULL);
  module_object.add_modulepar("mp_certs");
}

static boolean set_module_param(Module_Param& param) {
  const char* const par_name = param.get_id()->get_current_name();
  if (!strcmp(par_name, "mp_certs")) {
    mp_certs.set_param(param);
    return TRUE;
  }
  // Tells the runtime that this module has no parameter of that name.
  return FALSE;
}

static boolean init_comp_type(const char* component_type, boolean) {
  // Both component types have the same two ports, so one script runner serves either side.
  return testkit::init_ports(component_type, {"MTC_CT", "Sock_CT"}, {&P, &C});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  // The two argument types and their order must agree with the start_function call in run_cases,
  // because the arguments travel between the components in encoded form.
  return typekit::run_started<CHARSTRING, CHARSTRING>(function_name, "f_script", function_arguments, f_script);
}

}  // namespace Socket_Tests
