// The executor's main() comes from the Titan runtime; this executable only gathers the modules.
