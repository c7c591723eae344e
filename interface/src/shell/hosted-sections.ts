/**
 * The sections an area's page shows from other areas. Each is loaded beside the hosting page's own
 * chunk and handed to that area's slot table before the page first draws, so no area imports
 * another area's components.
 */

export async function loadLibrarySections(): Promise<void> {
  const [slots, sharing, contents] = await Promise.all([
    import('@/libraries/detail-sections'),
    import('@/sharing/LibrarySharesPanel'),
    import('@/contents/LibrarySections'),
  ]);
  slots.mountLibraryDetailSections({
    shares: sharing.LibrarySharesPanel,
    contents: contents.LibraryContentsSection,
    history: contents.LibraryHistorySection,
  });
}

export async function loadUserSections(): Promise<void> {
  const [slots, sharing, offboarding, onboarding] = await Promise.all([
    import('@/users/detail-sections'),
    import('@/sharing/UserAccessSection'),
    import('@/bulk/OffboardWizard'),
    import('@/bulk/OnboardWizard'),
  ]);
  slots.mountUserDetailSections({
    access: sharing.UserAccessSection,
    offboard: offboarding.OffboardWizard,
    onboard: onboarding.OnboardWizard,
  });
}

export async function loadOverviewSections(): Promise<void> {
  const [slots, log] = await Promise.all([import('@/dashboard/overview-sections'), import('@/bulk/BulkRunLog')]);
  slots.mountOverviewSections({ runLog: log.BulkRunLog });
}
