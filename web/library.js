// Runtime functions that SDL's own JavaScript calls (its sound resumes on the first tap or
// key, its timers call back into the program) and that the linker cannot see it needs.
mergeInto(LibraryManager.library, {
  velmaro_web_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  velmaro_web_runtime: function () {},
});
