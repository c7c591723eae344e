import '@/shell/first-commands';
import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { forgetSentAhead } from '@/ipc/bridge';
import '@/i18n';
import '@/styles/index.css';
import { App } from './App';

const root = document.getElementById('root');
if (root) {
  // The first screen is rendered, and its effects run, while the entry script
  // runs: its first commands leave before the first layout and paint instead
  // of after them, and their answers are on their way while the page draws.
  const reactRoot = createRoot(root);
  flushSync(() =>
    reactRoot.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );
  forgetSentAhead();
}
