// Runs before the game starts: mounts the data folder from IndexedDB, fetches the script
// that ?script=URL names, and gives the game its ways to write the data back and to tell the
// page how it is doing.
Module.canvas = document.getElementById("canvas");

Module.velmaroStatus = (text) => {
  // The time to the first drawn frame, from the start of the page's load.
  if (text === "playing" && window.velmaroFirstFrame === undefined)
    requestAnimationFrame(() => (window.velmaroFirstFrame = performance.now()));
  document.body.dataset.status = text;
  const status = document.getElementById("status");
  if (status) status.textContent = text === "playing" ? "" : text;
};

// One write to IndexedDB at a time; a change made while one runs is written after it.
// velmaroWhenPersisted(done) calls `done` once every write asked for so far has finished.
(() => {
  let busy = false;
  let again = false;
  let waiting = [];
  const run = () => {
    busy = true;
    FS.syncfs(false, (error) => {
      if (error) console.error("velmaro: cannot write the data to IndexedDB: " + error);
      busy = false;
      if (again) {
        again = false;
        run();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((callback) => callback());
    });
  };
  Module.velmaroPersist = () => {
    if (busy) again = true;
    else run();
  };
  Module.velmaroWhenPersisted = (callback) => {
    if (busy) waiting.push(callback);
    else callback();
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("velmaro-data");
  FS.syncfs(true, (error) => {
    if (error) console.error("velmaro: cannot read the data from IndexedDB: " + error);
    removeRunDependency("velmaro-data");
  });

  const script = new URLSearchParams(location.search).get("script");
  if (!script) return;
  // Only a script of the page's own site: the address must not make the page fetch from
  // elsewhere.
  const url = new URL(script, location.href);
  if (url.origin !== location.origin) {
    console.error("velmaro: ?script= must name a file of this site, not " + url.href);
    Module.velmaroStatus("script failed");
    addRunDependency("velmaro-script");  // the game does not start
    return;
  }
  addRunDependency("velmaro-script");
  fetch(url, { cache: "no-store" })
    .then((response) => {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.text();
    })
    .then((text) => {
      FS.writeFile("/script.txt", text);
      removeRunDependency("velmaro-script");
    })
    .catch((error) => {
      console.error("velmaro: cannot fetch the script " + url.href + ": " + error.message);
      Module.velmaroStatus("script failed");
    });
});
