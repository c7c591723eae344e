// A library the probe program needs and a package of it does not carry.
int tarvane_probe_answer(void) { return 0; }
