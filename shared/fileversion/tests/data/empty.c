/* A library that carries resources only. */
int fileversion_sample_marker;
