"""scripts/setup --deps with every package missing: as root it runs apt-get itself, as another user
through sudo, and without a sudo that lets the user in it installs nothing and says what to run.

The machine's tools are replaced by stubs on a PATH of their own: dpkg-query finds no package,
apt-get and sudo write down how they were called. The other user is nobody (needs root to switch).
"""

import os
import shutil
import subprocess
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SETUP = os.path.join(TOP, "scripts", "setup")
NOBODY = 65534
TOOLS = ("bash", "dirname", "grep", "id", "cat", "env")

SUDO = {
    "works": '[ "$1" = -v ] && exit 0\necho "sudo $*" >>"$CALLS"\nexec "$@"\n',
    "refuses": 'echo "Sorry, user $(id -un) may not run sudo on this host." >&2\nexit 1\n',
}


def stub(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


class Setup(unittest.TestCase):
    def run_setup(self, uid, sudo):
        """Exit status, output and the stubs' calls of scripts/setup --deps run as uid, with that sudo."""
        work = tempfile.mkdtemp(prefix="setup_test.")
        self.addCleanup(shutil.rmtree, work)
        os.chmod(work, 0o777)
        bin_, calls = os.path.join(work, "bin"), os.path.join(work, "calls")
        os.mkdir(bin_)
        os.chmod(bin_, 0o755)
        for tool in TOOLS:
            os.symlink(shutil.which(tool), os.path.join(bin_, tool))
        stub(os.path.join(bin_, "dpkg-query"), "exit 1\n")
        stub(os.path.join(bin_, "apt-get"), 'echo "uid $(id -u): apt-get $*" >>"$CALLS"\n')
        if sudo:
            stub(os.path.join(bin_, "sudo"), SUDO[sudo])
        cmd = ["env", "-i", f"PATH={bin_}", f"CALLS={calls}", os.path.join(bin_, "bash"), SETUP, "--deps"]
        if uid != os.geteuid():
            cmd = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", *cmd]
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=60, cwd="/")
        try:
            with open(calls) as f:
                made = f.read().splitlines()
        except FileNotFoundError:
            made = []
        return p.returncode, p.stdout + p.stderr, made

    def other_user(self):
        if os.geteuid() == 0:
            return NOBODY
        return os.geteuid()

    def test_installs_as_root_or_through_sudo(self):
        for name, uid, sudo in (("root", 0, None), ("through sudo", self.other_user(), "works")):
            with self.subTest(name):
                if uid == 0 and os.geteuid() != 0:
                    self.skipTest("needs root")
                rc, out, made = self.run_setup(uid, sudo)
                self.assertEqual(rc, 0, out)
                self.assertRegex(out, r"^Installing: eclipse-titan cmake make g\+\+ python3 .* prometheus "
                                      r"python3-prometheus-client\n$")
                packages = out.split(": ", 1)[1].strip()
                apt = ["apt-get update -qq", f"apt-get install -y -qq --no-install-recommends {packages}"]
                expected = [f"uid {uid}: {a}" for a in apt]
                if sudo:
                    expected = [line for a, e in zip(apt, expected) for line in (f"sudo {a}", e)]
                self.assertEqual(made, expected)

    def test_neither_root_nor_sudo_says_what_to_run(self):
        for sudo, why in ((None, "sudo is not installed"), ("refuses", "sudo does not let you in")):
            with self.subTest(sudo=sudo):
                rc, out, made = self.run_setup(self.other_user(), sudo)
                self.assertEqual(rc, 1, out)
                self.assertEqual(made, [], "nothing was installed")
                self.assertIn("scripts/setup: these packages are missing: eclipse-titan cmake ", out)
                self.assertIn(f"Installing them needs root, but you are not root and {why}. Install them as "
                              f"root:\n  su -c '{SETUP} --deps'\nthen run scripts/setup again.\n", out)
                self.assertNotIn("Installing: ", out)


if __name__ == "__main__":
    unittest.main()
