// Test module FuncRef_Tests: function references cross components as the module and function
// name of a registered function. TC_funcref_apply hands references, list templates of them and a
// record of callbacks to a component inside a start request, which matches and applies them there;
// TC_funcref_start
// starts referred functions on components through their start wrappers; TC_funcref_mismatch gets
// a value list without the body and must fail.
#include <TTCN3.hh>

#include <string>

#include "testkit/Testcase.hh"
#include "typekit/FunctionRef.hh"
#include "typekit/Module.hh"
#include "typekit/Record.hh"
#include "typekit/Start.hh"

namespace FuncRef_Tests {

TYPEKIT_FUNCTION_REF(body_fn, "@FuncRef_Tests.body_fn", void())
TYPEKIT_FUNCTION_REF(calc_fn, "@FuncRef_Tests.calc_fn", INTEGER(const INTEGER&, const CHARSTRING&))

// Callbacks in a record, as a set of them travels to a component.
#define Ops_FIELDS(F) F(0, create_cb) F(1, calc_cb) F(2, raw)
TYPEKIT_RECORD(Ops, "@FuncRef_Tests.Ops", Ops_FIELDS, body_fn, calc_fn, BOOLEAN)
TYPEKIT_NAME_DESCRIPTOR(Ops_descr_, "@FuncRef_Tests.Ops");

static const unsigned char module_checksum[] = {0x46, 0x52, 0x54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

static void pre_init_module();
static boolean init_comp_type(const char* component_type, boolean init_base_comps);
static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments);

TTCN_Module module_object("FuncRef_Tests", __DATE__, __TIME__, module_checksum, pre_init_module, NULL, 0U, 4294967295U,
                          4294967295U, 4294967295U, NULL, 0LU, NULL, NULL, NULL, NULL, NULL, init_comp_type, NULL,
                          start_ptc_function, NULL);

// Which body ran last on this component (each component has its own process).
static CHARSTRING g_ran("");

static void fail(const std::string& reason) { TTCN_Runtime::setverdict(FAIL, reason.c_str()); }

// The bodies: each notes that it ran here.
static void f_body_a() {
  g_ran = "f_body_a";
  TTCN_Logger::log_str(TTCN_Logger::USER_UNQUALIFIED, "f_body_a ran");
  TTCN_Runtime::setverdict(PASS);
}
static void f_body_b() { g_ran = "f_body_b"; }
static void f_body_c() { g_ran = "f_body_c"; }

// A reference with parameters and a result.
static INTEGER f_calc_sum(const INTEGER& a, const CHARSTRING& b) {
  const INTEGER r = a + b.lengthof();
  if (r == 42) TTCN_Runtime::setverdict(PASS);
  return r;
}

static void start_f_body_a(const COMPONENT& c) { typekit::start_function(c, "FuncRef_Tests", "f_body_a"); }
static void start_f_calc_sum(const COMPONENT& c, const INTEGER& a, const CHARSTRING& b) {
  typekit::start_function(c, "FuncRef_Tests", "f_calc_sum", a, b);
}

// Runs on the parallel component with what the start request carried.
static void f_apply(const body_fn& body, const body_fn_template& in_list, const body_fn_template& out_list,
                    const Ops& ops) {
  if (!in_list.match(body)) return fail("the value list does not match the body");
  if (out_list.match(body)) return fail("the complemented list matches the body");
  if (!out_list.match(body_fn(f_body_c))) return fail("the complemented list refuses another function");
  if (!out_list.match(body_fn(body_fn::null_function()))) return fail("the complemented list refuses null");
  if (out_list.match(body_fn())) return fail("the complemented list matches an unbound reference");
  if (in_list.match(body_fn(f_body_c))) return fail("the value list matches another function");
  body.invoke();
  if (g_ran != "f_body_a") return fail("the body did not run here: " + std::string((const char*)g_ran));
  if (ops.create_cb() != f_body_b) return fail("the record's first callback changed on the way");
  ops.create_cb().invoke();
  if (g_ran != "f_body_b") return fail("the record's first callback did not run here");
  const INTEGER r = ops.calc_cb().invoke(INTEGER(40), CHARSTRING("ab"));
  if (r != 42) return fail("the record's calc callback gave " + std::string((const char*)int2str(r)));
}

static body_fn_template list_of(template_sel kind, std::initializer_list<body_fn::function_pointer> members) {
  body_fn_template t;
  t.set_type(kind, members.size());
  unsigned int i = 0;
  for (auto m : members) t.list_item(i++) = m;
  return t;
}

// Waits for the component to end with verdict pass; a function that never ran leaves it none,
// a failing one brings its own reason.
static bool done_with_pass(const COMPONENT& vc) {
  VERDICTTYPE v;
  if (testkit::alt({[&] { return vc.done(&v, NULL); }}, 10.0, "component done") != 0) return false;
  if (v == NONE) fail("a component ended with verdict none");
  return v == PASS;
}

static void run_apply(const body_fn_template& in_list) {
  COMPONENT vc = TTCN_Runtime::create_component("FuncRef_Tests", "PTC_CT", "applier", NULL, FALSE);
  typekit::start_function(vc, "FuncRef_Tests", "f_apply", body_fn(f_body_a), in_list,
                          list_of(COMPLEMENTED_LIST, {f_body_a, f_body_b}),
                          Ops(body_fn(f_body_b), calc_fn(f_calc_sum), BOOLEAN(FALSE)));
  if (done_with_pass(vc)) TTCN_Runtime::setverdict(PASS);
}

static verdicttype testcase_TC_funcref_apply(boolean has_timer, double timer_value) {
  return testkit::run_testcase("FuncRef_Tests", "TC_funcref_apply", "MTC_CT", has_timer, timer_value, [] {
    run_apply(list_of(VALUE_LIST, {f_body_a, f_body_b}));
  });
}

static verdicttype testcase_TC_funcref_mismatch(boolean has_timer, double timer_value) {
  return testkit::run_testcase("FuncRef_Tests", "TC_funcref_mismatch", "MTC_CT", has_timer, timer_value, [] {
    run_apply(list_of(VALUE_LIST, {f_body_b, f_body_c}));
  });
}

// The referred functions start on the components through the wrappers registered with them.
static verdicttype testcase_TC_funcref_start(boolean has_timer, double timer_value) {
  return testkit::run_testcase("FuncRef_Tests", "TC_funcref_start", "MTC_CT", has_timer, timer_value, [] {
    const COMPONENT body_vc = TTCN_Runtime::create_component("FuncRef_Tests", "PTC_CT", "body", NULL, FALSE);
    const COMPONENT calc_vc = TTCN_Runtime::create_component("FuncRef_Tests", "PTC_CT", "calc", NULL, FALSE);
    body_fn(f_body_a).start(body_vc);
    calc_fn(f_calc_sum).start(calc_vc, INTEGER(39), CHARSTRING("abc"));
    if (done_with_pass(body_vc) && done_with_pass(calc_vc)) TTCN_Runtime::setverdict(PASS);
  });
}

static void pre_init_module() {
  module_object.add_testcase_nonpard("TC_funcref_apply", testcase_TC_funcref_apply);
  module_object.add_testcase_nonpard("TC_funcref_start", testcase_TC_funcref_start);
  module_object.add_testcase_nonpard("TC_funcref_mismatch", testcase_TC_funcref_mismatch);
  module_object.add_function("f_body_a", (genericfunc_t)&f_body_a, (genericfunc_t)&start_f_body_a);
  module_object.add_function("f_body_b", (genericfunc_t)&f_body_b, NULL);
  module_object.add_function("f_body_c", (genericfunc_t)&f_body_c, NULL);
  module_object.add_function("f_calc_sum", (genericfunc_t)&f_calc_sum, (genericfunc_t)&start_f_calc_sum);
  module_object.add_function("f_apply", (genericfunc_t)&f_apply, NULL);
}

static boolean init_comp_type(const char* component_type, boolean) {
  return testkit::init_ports(component_type, {"MTC_CT", "PTC_CT"}, {});
}

static boolean start_ptc_function(const char* function_name, Text_Buf& function_arguments) {
  return typekit::run_started(function_name, "f_apply", function_arguments, &f_apply) ||
         typekit::run_started(function_name, "f_body_a", function_arguments, &f_body_a) ||
         typekit::run_started(function_name, "f_calc_sum", function_arguments, &f_calc_sum);
}

}  // namespace FuncRef_Tests
