// The page around the program: it starts the program, registers the service
// worker that keeps the page working offline, and, once the program has
// ended, says so, with its exit status on <html data-exit-status>, and
// offers to start it again. The window itself is the program's (pelmor.js).

var Module = {
  onExit: function (status) {
    document.documentElement.dataset.exitStatus = String(status);
    const desk = document.getElementById('desk');
    desk.replaceChildren();
    document.getElementById('ended-message').textContent =
      status === 0 ? 'Pelmor has ended.' : 'Pelmor has ended after a failure (status ' + status + ').';
    document.getElementById('ended').hidden = false;
    document.getElementById('start-again').focus();
  },
};

document.getElementById('start-again').addEventListener('click', () => location.reload());

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js');
}
