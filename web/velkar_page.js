// The page around the game: it sizes the canvas, keeps the browser's own gestures off the
// game, reads the address's query into the game's command line, opens the browser's storage
// for the data folder before the game starts, unlocks sound on the first touch, and shows
// what an automated run reports.
"use strict";

(function () {
  const DATA_DIR = "/data";
  const REPORT_FILE = "/tmp/velkar-report.json";
  // What the address may ask for, as the game's own options. The game checks the values.
  const QUERY_OPTIONS = {
    "autoplay": "flag",
    "until-result": "flag",
    "runs": "value",
    "frames": "value",
    "fixed-step": "value",
    "seed": "value",
    "audio": "value",
  };
  // An automated run writes the report; these ask for one.
  const RUN_OPTIONS = ["autoplay", "until-result", "runs", "frames"];

  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const loading = document.getElementById("velkar-loading");
  const message = document.getElementById("velkar-message");
  const notice = document.getElementById("velkar-notice");
  const reportElement = document.getElementById("velkar-report");

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // ?autoplay&frames=600 -> ["--autoplay", "--frames", "600"]; null and a message on the
  // page for what the game does not take from an address.
  function argumentsFromQuery(search) {
    const args = [];
    const params = new URLSearchParams(search);
    let automated = false;
    for (const [name, value] of params) {
      const kind = QUERY_OPTIONS[name];
      if (!kind) {
        showMessage(`The address asks for "${name}", which the game does not know.\n` +
                    `It takes: ${Object.keys(QUERY_OPTIONS).map((n) => "?" + n).join(", ")}.`);
        return null;
      }
      if (kind === "flag") {
        if (value !== "") {
          showMessage(`"?${name}" takes no value (the address gives it "${value}").`);
          return null;
        }
        args.push("--" + name);
      } else {
        if (value === "") {
          showMessage(`"?${name}" needs a value, as in ?${name}=N.`);
          return null;
        }
        args.push("--" + name, value);
      }
      if (RUN_OPTIONS.includes(name)) automated = true;
    }
    args.push("--data-dir", DATA_DIR);
    if (automated) args.push("--report", REPORT_FILE);
    return args;
  }

  // Upright, the game fills the safe area; on its side, it plays in a portrait column.
  const PORTRAIT_ASPECT = 9 / 16;
  function layoutCanvas() {
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    let cssWidth = width;
    if (width > height) cssWidth = Math.min(width, Math.round(height * PORTRAIT_ASPECT));
    canvas.style.width = cssWidth + "px";
    canvas.style.height = height + "px";
  }
  layoutCanvas();
  // Registered before the game's own listener, so the game reads the new size.
  window.addEventListener("resize", layoutCanvas);
  window.addEventListener("orientationchange", layoutCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layoutCanvas);

  // The browser's gestures stay off the game: no scrolling, pinch or double-tap zoom,
  // selection, callout or context menu.
  const stop = (event) => event.preventDefault();
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    canvas.addEventListener(type, stop, { passive: false });
  }
  document.addEventListener("touchmove", stop, { passive: false });
  for (const type of ["gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"]) {
    document.addEventListener(type, stop, { passive: false });
  }

  // Browsers keep sound locked until a gesture: every audio context the game opens is
  // resumed on the first touch, click or key.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = class extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function unlockAudio() {
    for (const context of audioContexts) {
      if (context.state === "suspended") context.resume();
    }
  }
  for (const type of ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"]) {
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }

  // The installed app's offline copy (when the site has one).
  if ("serviceWorker" in navigator && window.isSecureContext) {
    fetch("sw.js", { method: "HEAD" })
      .then((response) => {
        if (response.ok) return navigator.serviceWorker.register("sw.js");
        return null;
      })
      .catch((error) => console.warn("velkar: no offline copy:", error));
  }

  // Hidden, the page gets no animation frames and so no state from the game, which pauses
  // itself (the window hears the page being hidden): the state says so until frames resume.
  function mirrorHidden(hidden) {
    if (window.velkarState) window.velkarState = Object.assign({}, window.velkarState, { paused: hidden });
  }
  document.addEventListener("visibilitychange", () => mirrorHidden(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => mirrorHidden(true));

  const args = argumentsFromQuery(window.location.search);
  window.velkarFirstFrame = false;
  window.velkarState = null;
  window.velkarReport = null;
  window.velkarStorageKept = null;
  window.velkarArguments = args;
  if (!args) {
    window.Module = { noInitialRun: true, preRun: [], canvas };
    return;
  }

  // The game's last lines on stderr: what the page shows when the game cannot start or stops.
  const errors = [];
  const ERROR_LINES = 40;
  let started = false;

  // One tab plays at a time. Each tab reads the data folder into memory and writes it back
  // whole, so two tabs playing at once would each overwrite the other's progress. The page
  // holds a lock on the game's data for as long as it is open; a second tab says why it waits
  // and, once the first is closed, reads the data back and starts. Browsers without locks
  // (older ones, and any on a plain-http address other than localhost) start at once.
  const DATA_LOCK = "velkar-data-folder";
  const holdForever = () => new Promise(() => {});
  function holdDataFolder(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request(DATA_LOCK, { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return holdForever();
      }
      showMessage("Velkar is already open in another tab or window.\n" +
                  "Close it and the game starts here, with your progress.");
      navigator.locks.request(DATA_LOCK, () => {
        message.hidden = true;
        loading.hidden = false;
        start();
        return holdForever();
      });
      return null;
    });
  }

  // The data folder lives in the browser's IndexedDB: read back before the game starts.
  // A browser that refuses storage (private windows) still plays, on a folder in memory.
  function mountDataFolder(Module) {
    const FS = Module.FS;
    FS.mkdir(DATA_DIR);
    const refused = (why) => {
      console.warn("velkar: the browser refuses storage:", why);
      try { FS.unmount(DATA_DIR); } catch (e) { /* nothing was mounted */ }
      window.velkarStorageKept = false;
      showNotice("This browser does not let the game keep data: your progress will not be kept.");
      Module.removeRunDependency("velkar-data");
    };
    Module.addRunDependency("velkar-data");
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      FS.mount(window.IDBFS, {}, DATA_DIR);
    } catch (error) {
      refused(error);
      return;
    }
    holdDataFolder(() => FS.syncfs(true, (error) => {
      if (error) {
        refused(error);
        return;
      }
      window.velkarStorageKept = true;
      Module.removeRunDependency("velkar-data");
    }));
    // Ask the browser not to clear the game's storage when space runs short.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => {
        if (!granted) console.info("velkar: storage may be cleared by the browser when space runs short");
      }).catch(() => {});
    }
  }

  function publishReport() {
    let text = null;
    try {
      text = window.Module.FS.readFile(REPORT_FILE, { encoding: "utf8" });
    } catch (error) {
      return;
    }
    reportElement.textContent = text;
    try {
      window.velkarReport = JSON.parse(text);
    } catch (error) {
      window.velkarReport = null;
    }
  }

  window.Module = {
    canvas,
    noInitialRun: true,
    preRun: [() => mountDataFolder(window.Module)],
    print: (text) => console.log(text),
    printErr: (text) => {
      errors.push(text);
      if (errors.length > ERROR_LINES) errors.shift();
      console.log(text);
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      // main returns at once only when it does not start: a bad value in the address or bad
      // content (its message is on stderr). Otherwise the frames go on after it.
      const exitCode = window.Module.callMain(args);
      if (typeof exitCode === "number" && exitCode !== 0 && !started) {
        window.velkarExitCode = exitCode;
        // The command line's pointer to --help means nothing on a page.
        const said = errors.filter((line) => !line.startsWith("Run with --help")).join("\n");
        showMessage(said || "The game could not start (exit code " + exitCode + ").");
      }
    },
    onVelkarFrame: (state) => {
      window.velkarState = state;
      if (!started) {
        started = true;
        loading.hidden = true;
      }
      if (!window.velkarFirstFrame && state.scene === "Level") window.velkarFirstFrame = true;
    },
    onVelkarStopped: (exitCode) => {
      window.velkarExitCode = exitCode;
      publishReport();
      if (exitCode !== 0) showMessage(errors.join("\n") || "The game stopped (exit code " + exitCode + ").");
    },
    onAbort: (what) => showMessage("The game stopped: " + what),
  };
})();
